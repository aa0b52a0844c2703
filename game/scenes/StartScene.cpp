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
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "game/board/LevelManager.h"
#include "game/menus/ClickToStart.h"
#include "game/menus/SplashScreenMechanics.h"
#include "game/profile/GameDataControl.h"
#include "game/scenes/MenuScene.h"
#include "game/scenes/ShellInterface.h"
#include "game/shell/LeafMovement.h"
#include "game/themes/ThemeCatalogue.h"
#include "game/themes/ThemeManager.h"

using namespace engine;

namespace start_scene {

namespace {

GameObject* Rect(GameObject& parent, const std::string& name, Vector2 size, Vector2 at,
                 bool active = true) {
    GameObject* o = GameObject::Create(name, &parent.transform());
    auto* rt = RectTransform::Of(*o);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(at);
    o->SetActive(active);
    return o;
}

UIImage* Picture(GameObject& o, const std::string& art, Color colour = Color::white()) {
    auto* image = o.AddComponent<UIImage>();
    image->sprite.key = art;
    image->color = colour;
    image->raycastTarget = false;
    return image;
}

}  // namespace

void BuildStartScene() {
    GameObject::Create("LevelManager")->AddComponent<LevelManager>();
    GameObject::Create("GameDataControl")->AddComponent<GameDataControl>();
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
    RectTransform::Of(*canvas);
    GameObject* background = Rect(*canvas, "SplashBackground", {1080, 1920}, {});
    Picture(*background, "ui/splash_background", Color{0.86f, 0.93f, 0.8f, 1});

    GameObject* logo = Rect(*canvas, "LogoCanvas", {1080, 1920}, {});
    logo->AddComponent<Canvas>();
    Picture(*Rect(*logo, "Logo", {700, 700}, {0, 150}), "ui/logo");
    auto* name = Rect(*logo, "LogoText", {900, 160}, {0, -320})->AddComponent<Text>();
    name->text = "Tollgrove";
    name->fontSize = 96;
    name->alignment = TextAnchor::MiddleCenter;
    name->raycastTarget = false;

    // Three leaves drift across the screen in the second half of the splash.
    GameObject* leaves = Rect(*canvas, "Leaves", {1080, 1920}, {}, false);
    auto* movement = leaves->AddComponent<LeafMovement>();
    const Vector2 from[3] = {{-640, 700}, {-600, 200}, {-660, -300}};
    const Vector2 to[3] = {{640, 300}, {660, -250}, {620, -700}};
    for (int i = 0; i < 3; ++i) {
        const std::string n = std::to_string(i + 1);
        GameObject* leaf = Rect(*leaves, "Leaf" + n, {120, 120}, from[i]);
        Picture(*leaf, "ui/leaf");
        Leaf l;
        l.leaf = leaf;
        l.start = Rect(*leaves, "LeafStart" + n, {0, 0}, from[i]);
        l.end = Rect(*leaves, "LeafEnd" + n, {0, 0}, to[i]);
        l.ease = menu_scene::EaseInOut;
        l.duration = kLeafSeconds;
        l.degrees = 360;
        movement->leafs.push_back(l);
    }

    auto* splash = GameObject::Create("SplashScreen")->AddComponent<SplashScreenMechanics>();
    splash->total_splashTime = kSplashSeconds;
    splash->logoCanvas = logo;
    splash->leafAnimation = leaves;

    // A start button for builds that wait for a tap; this one goes on by itself.
    GameObject* start = Rect(*canvas, "StartButton", {500, 160}, {0, -700}, false);
    auto* button = start->AddComponent<Button>();
    button->targetGraphic = Picture(*start, "ui/start_button");
    auto* command = start->AddComponent<ClickToStart>();
    Handle<ClickToStart> h(command);
    button->onClick.AddListener([h] {
        if (h) h->ClickToStartCommand();
    });
}

}  // namespace start_scene
