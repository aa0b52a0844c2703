// The look of an opened locked card: its footer lies wholly on the card, inside the body that
// shows it, on the campaign page and on the bonus page.
#include "engine/ui/RectTransform.h"
#include "tests/game/menus/MenuFixture.h"

namespace testmenu {
namespace {

class CardLook : public MenuTest {};

TEST_F(CardLook, AnOpenedLockedCardShowsItsWholeFooterOnTheCard) {
    OpenMenu();
    for (const char* id : {"Block2", "Block21", "DailyHard", "Extra"}) {
        Run(std::string("click ") + id + "_Header");
        Run("step 1");
        engine::GameObject* header = engine::FindGameObject(std::string(id) + "_Header", true);
        ASSERT_NE(header, nullptr) << id;
        // The card is the header button's grandparent: card > "Expand_Button" > the button.
        engine::GameObject* card = header->transform().parent()->parent()->gameObject();
        engine::GameObject* footer = nullptr;
        card->VisitTree([&](const engine::GameObject& o) {
            if (o.name == "Footer") footer = const_cast<engine::GameObject*>(&o);
            return true;
        });
        ASSERT_NE(footer, nullptr) << id;
        ASSERT_TRUE(footer->activeInHierarchy()) << id << ": a locked card shows its footer";
        const engine::Rect f = engine::RectTransform::Of(*footer)->WorldRect();
        const engine::Rect c = engine::RectTransform::Of(*card)->WorldRect();
        const engine::Rect body =
            engine::RectTransform::Of(*footer->transform().parent()->gameObject())->WorldRect();
        EXPECT_GE(f.yMin(), c.yMin() - 0.5f) << id << ": the footer stays above the card's edge";
        EXPECT_LE(f.yMax(), c.yMax() + 0.5f) << id;
        EXPECT_GE(f.yMin(), body.yMin() - 0.5f) << id << ": the body shows all of it";
        EXPECT_GE(f.xMin(), c.xMin() - 0.5f) << id;
        EXPECT_LE(f.xMax(), c.xMax() + 0.5f) << id;
    }
}

}  // namespace
}  // namespace testmenu
