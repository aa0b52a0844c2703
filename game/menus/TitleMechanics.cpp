// Page title texts, the stored user name on the profile page, and the arrows.
#include "game/menus/TitleMechanics.h"

#include "engine/core/Debug.h"
#include "engine/core/PlayerPrefs.h"
#include "game/menus/MenuTexts.h"
#include "game/menus/MenuWidgets.h"
#include "game/menus/ScrollBarFix.h"
#include "game/profile/PlayFabControler.h"

using namespace engine;

namespace {
// Shows the pager's current page as a title and switches off the arrow that has nowhere to go.
// Page changes arrive through a callback that Awake stores in ScrollBarFix, and account changes
// through one stored in PlayFabControler. Arrow clicks travel the other way, through Pager to the
// scroll view's flick methods.
constexpr int kProfileTitle = 0;
}

void TitleMechanics::Awake() {
    // The function captures nothing and looks the titles up on each call, so it is not tied to the
    // instance whose Awake stored it.
    ScrollBarFix::showTitle = [](GameObject& pagerParent, int title) {
        for (TitleMechanics* t : pagerParent.GetComponentsInChildren<TitleMechanics>(true))
            t->UpdateTitle(title);
    };
    PlayFabControler::showProfileTitle = &TitleMechanics::ShowProfileTitle;
}

void TitleMechanics::ShowProfileTitle() {
    // With the pager on another page, that page keeps its own title, refreshed, rather than the
    // profile's title over the wrong page.
    GameObject* pagerObject = FindGameObject(ScrollBarFix::kPagerName);
    ScrollBarFix* pager = pagerObject ? pagerObject->GetComponent<ScrollBarFix>() : nullptr;
    if (pager && pager->positionIndex != ScrollBarFix::kLastPage) {
        pager->ChangeTitle();
        return;
    }
    for (TitleMechanics* title : FindObjectsOfType<TitleMechanics>())
        title->UpdateTitle(kProfileTitle);
}

ScrollBarFix* TitleMechanics::Pager() const {
    Transform* parent = transform().parent();
    // The pager is child 1, so a parent with fewer than two children has none and the arrow click
    // moves nothing.
    if (!parent || parent->childCount() < 2) return nullptr;
    return parent->GetChild(1)->gameObject()->GetComponent<ScrollBarFix>();
}

void TitleMechanics::RightArrowOnClick() {
    Debug::Log("right arrow click");
    if (ScrollBarFix* pager = Pager()) pager->FlickRight();
}

void TitleMechanics::LeftArrowOnClick() {
    Debug::Log("left arrow click");
    if (ScrollBarFix* pager = Pager()) pager->FlickLeft();
}

void TitleMechanics::UpdateTitle(int index) {
    Debug::Log("titleChange");
    if (Text* t = titleText.get()) {
        const std::string user = PlayerPrefs::GetString("USERNAME");
        // A stored, non-empty user name replaces the profile title; index 1 takes
        // "menuTitle_campaign". An index outside the list leaves the text as it was.
        if (index == 0 && PlayerPrefs::HasKey("USERNAME") && !user.empty())
            t->text = user;
        else if (index >= 0 && index < static_cast<int>(titleTexts.size()))
            t->text = MenuText(titleTexts[static_cast<size_t>(index)]);
    }
    SetTappable(leftArrow.get(), index != 0);
    SetTappable(rightArrow.get(), index != 2);
}
