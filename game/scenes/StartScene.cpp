// The start scene: the shared instances, the first-run language choice, the logo, the drifting
// leaves of the splash and the splash itself.
#include "game/scenes/StartScene.h"
#include "game/scenes/HelpInterface.h"
#include "game/scenes/ProfileInterface.h"

#include <string>

#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "game/board/LevelManager.h"
#include "game/common/LeafMovement.h"
#include "game/menus/ClickToStart.h"
#include "game/menus/SplashScreenMechanics.h"
#include "game/profile/GameDataControl.h"
#include "game/scenes/MenuScene.h"
#include "game/scenes/ShellInterface.h"
#include "game/scenes/UiBlocks.h"
#include "game/themes/ThemeCatalogue.h"
#include "game/themes/ThemeManager.h"

using namespace engine;
using namespace ui_blocks;

namespace start_scene {

// Builds the splash scene in code. The shared managers and services are created first, then the
// camera and event system, then a canvas holding the background, the logo and three leaves that
// start hidden. A SplashScreenMechanics component receives the logo, the leaves and the total
// time, and runs the splash from there. A start button is built as well but left inactive.
void BuildStartScene() {
    GameObject::Create("LevelManager")->AddComponent<LevelManager>();
    GameObject::Create("GameDataControl")->AddComponent<GameDataControl>();
    // The catalogue is filled as soon as the manager exists, so the themes are in place before the
    // objects below are made.
    FillThemeCatalogue(*GameObject::Create("ThemeManager")->AddComponent<ThemeManager>());
    shell_interface::AddShellObjects();
    help_interface::AddServiceInstances();
    profile_interface::AddProfileSharedInstances();
    shell_interface::AddFirstRunLanguageCheck();

    GameObject* camera = GameObject::Create("Main Camera");
    camera->tag = "MainCamera";
    camera->transform().localPosition = {0, 0, -10};
    camera->AddComponent<Camera>();
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();

    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    // Called for its effect and not its result: the canvas gets its RectTransform before any
    // widget is placed under it.
    RectTransform::Of(*canvas);
    GameObject* background = Widget(*canvas, "SplashBackground", {1080, 1920}, {});
    Picture(*background, "ui/splash_background", Color{0.86f, 0.93f, 0.8f, 1},
            Touches::PassThrough);

    GameObject* logo = Widget(*canvas, "LogoCanvas", {1080, 1920}, {});
    logo->AddComponent<Canvas>();
    Picture(*Widget(*logo, "Logo", {700, 700}, {0, 150}), "ui/logo", Color::white(),
            Touches::PassThrough);

    // Three leaves drift across the screen in the second half of the splash.
    GameObject* leaves = Widget(*canvas, "Leaves", {1080, 1920}, {}, false);
    auto* movement = leaves->AddComponent<LeafMovement>();
    // Starts and ends lie outside a 1080-wide screen, whose edges are at -540 and 540. A leaf is
    // 120 wide, so the one starting at x = -600 just touches the left edge from outside, and the
    // one ending at 620 has its near side at 560.
    const Vector2 from[3] = {{-640, 700}, {-600, 200}, {-660, -300}};
    const Vector2 to[3] = {{640, 300}, {660, -250}, {620, -700}};
    for (int i = 0; i < 3; ++i) {
        const std::string n = std::to_string(i + 1);
        GameObject* leaf = Widget(*leaves, "Leaf" + n, {120, 120}, from[i]);
        Picture(*leaf, "ui/leaf", Color::white(), Touches::PassThrough);
        Leaf l;
        l.leaf = leaf;
        // Start and end are empty widgets of zero size under the same parent as the leaf, so all
        // three positions are measured from the same point. The leaf is itself created at its
        // start.
        l.start = Widget(*leaves, "LeafStart" + n, {0, 0}, from[i]);
        l.end = Widget(*leaves, "LeafEnd" + n, {0, 0}, to[i]);
        l.ease = menu_scene::EaseInOut;
        l.duration = kLeafSeconds;
        l.degrees = 360;
        movement->leafs.push_back(l);
    }

    auto* splash = GameObject::Create("SplashScreen")->AddComponent<SplashScreenMechanics>();
    splash->total_splashTime = kSplashSeconds;
    // The splash holds both objects directly, so they must be built before this point.
    splash->logoCanvas = logo;
    splash->leafAnimation = leaves;

    // A start button for builds that wait for a tap; this one goes on by itself.
    GameObject* start = Widget(*canvas, "StartButton", {500, 160}, {0, -700}, false);
    auto* button = start->AddComponent<Button>();
    button->targetGraphic =
        Picture(*start, "ui/start_button", Color::white(), Touches::PassThrough);
    OnClick(*button, start->AddComponent<ClickToStart>(), &ClickToStart::ClickToStartCommand);
}

}  // namespace start_scene
