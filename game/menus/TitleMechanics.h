// The menu's page title and its two arrows, which step the pager one page at a time.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

class ScrollBarFix;

class TitleMechanics : public engine::Behaviour {
public:
    engine::Handle<engine::Text> titleText;
    engine::Handle<engine::Button> leftArrow;
    engine::Handle<engine::Button> rightArrow;
    std::vector<std::string> titleTexts = {"menuTitle_profile", "menuTitle_campaign",
                                           "menuTitle_bonus"};

    void RightArrowOnClick();
    void LeftArrowOnClick();
    // Title index 0 profile, 1 campaign, 2 bonus; the arrow that would leave the pages is off.
    void UpdateTitle(int index);
    // The new user name on the profile page's title, once an account is set up or recovered.
    static void ShowProfileTitle();

    // Hands the pager the titles' update and the account controller ShowProfileTitle.
    void Awake() override;

private:
    ScrollBarFix* Pager() const;  // the scroll view beside the title (its parent's second child)
};
