// The theme table and the catalogue's art: sprites by art key and the small templates (houses,
// trees, bursts, debris layouts) that every theme draws with its own pictures.
#include "game/themes/ThemeCatalogue.h"

#include "engine/render/Particles.h"
#include "game/content/GameSceneContent.h"
#include "game/themes/ThemeArtLists.h"

using namespace engine;

// Turns a fixed table of themes into the parallel art lists that the theme lookups read. For each
// row, a small builder bound to that theme's folder makes sprites from art keys and wraps houses,
// trees, bursts and debris in templates whose objects are built only when the template is run. A
// theme's position in the table is its index in each list and in the player data, so moving a row
// changes which theme an index means.
const std::vector<ThemeInfo>& ThemeTable() {
    // Built on the first call and kept for the run, so the returned reference stays valid.
    static const std::vector<ThemeInfo> table = {
        {"meadow", "Spring Meadow", 0},   {"autumn", "Autumn Grove", 300},
        {"winter", "Winter Frost", 500},  {"desert", "Desert Sands", 750},
        {"night", "Moonlit Night", 1000}, {"candy", "Sugar Fields", 1500},
    };
    return table;
}

namespace {

// One theme's pictures.
class ThemeArt {
public:
    explicit ThemeArt(std::string folder) : folder_(std::move(folder)) {}

    // Joins the theme's folder and the piece into one art key: "road/top_left" in the meadow theme
    // becomes "themes/meadow/road/top_left".
    Sprite Tile(const std::string& piece, float worldUnits = 1) const {
        return Sprite::Square("themes/" + folder_ + "/" + piece, worldUnits);
    }

    // Adds a child of its own under `parent` to carry the sprite, so one template can hold several
    // pictures at different offsets.
    SpriteRenderer* Picture(GameObject& parent, const std::string& name, const std::string& piece,
                            Vector3 at = {}, float worldUnits = 1,
                            const char* layer = game_scene::kBoardSortingLayer) const {
        GameObject* o = GameObject::Create(name, &parent.transform());
        o->transform().localPosition = at;
        auto* r = o->AddComponent<SpriteRenderer>();
        r->sprite = Tile(piece, worldUnits);
        r->sortingLayerName = layer;
        return r;
    }

    // Puts the particle system on `o` itself rather than on a child, so the caller decides which
    // object carries the effect. The renderer takes only the key of the tile, as its material's
    // texture, tinted white.
    void Particles(GameObject& o, const std::string& piece, bool loop) const {
        o.AddComponent<ParticleSystem>()->loop = loop;
        auto* r = o.AddComponent<ParticleSystemRenderer>();
        r->material = {Tile(piece).key, Color::white()};
        r->sortingLayerName = game_scene::kBoardSortingLayer;
    }

    // The house's parts take the square's row order; its smoke keeps its own. The smoke's
    // picture starts at its lower left and drifts up and to the right, so placed there from
    // the chimney's top it rises beside the roof and never over it.
    Prefab House(const std::string& name, const std::string& piece, Vector3 chimneyTop) const {
        // The template runs long after this builder is gone, since the builder lives for one turn
        // of the catalogue's loop. It therefore captures a copy; capturing `this` would leave it
        // pointing at a dead object.
        ThemeArt art = *this;
        return Prefab{name, [art, piece, chimneyTop](GameObject& root) {
                          art.Picture(root, "HouseArt", piece);
                          GameObject* smoke =
                              GameObject::Create("ChimneySmokeEffect", &root.transform());
                          // For the red house the chimney top (0.13, 0.56) plus the offset (0.28,
                          // 0.34) puts the smoke's middle at (0.41, 0.90).
                          smoke->transform().localPosition = chimneyTop + kSmokeFromChimney;
                          art.Particles(*smoke, "smoke", true);
                      }};
    }

    // A still picture with a leaves effect beside it on a separate child. Unlike the chimney
    // smoke, the leaves do not loop: they play through and stop. The builder is copied into the
    // template for the same reason as in House.
    Prefab Tree(const std::string& name, const std::string& piece) const {
        ThemeArt art = *this;
        return Prefab{name, [art, piece](GameObject& root) {
                          art.Picture(root, "TreeArt", piece);
                          GameObject* leaves =
                              GameObject::Create("LeavesEffect", &root.transform());
                          art.Particles(*leaves, "leaves", false);
                      }};
    }

    // The particles sit on the template's root with no picture beside them, and they play once.
    Prefab Burst(const std::string& name, const std::string& piece) const {
        ThemeArt art = *this;
        return Prefab{name, [art, piece](GameObject& root) { art.Particles(root, piece, false); }};
    }

    // One piece of debris: its name under the theme's "debris/" folder and its offset from the
    // middle of its group.
    struct Scatter {
        std::string piece;
        Vector3 at;
    };
    // Three groups, front to back, as the dressing expects them.
    Prefab Layout(const std::string& name, Scatter front, Scatter middle, Scatter back) const {
        ThemeArt art = *this;
        return Prefab{name, [art, front, middle, back](GameObject& root) {
                          // The order of this array is the order of the root's children, and the
                          // drawing order depends on it: the first group is drawn at the square's
                          // row order and the next two each one lower. Swapping entries would put
                          // back pieces in front.
                          const Scatter groups[3] = {front, middle, back};
                          const char* names[3] = {"Front", "Middle", "Back"};
                          for (int i = 0; i < 3; ++i) {
                              // The group stays at the root's origin and only the picture inside
                              // it is offset.
                              GameObject* g = GameObject::Create(names[i], &root.transform());
                              // The piece name serves twice, as the object's name and, behind
                              // "debris/", as its art. Debris goes on the ground sorting layer,
                              // not the board layer that Picture uses by default.
                              art.Picture(*g, groups[i].piece, "debris/" + groups[i].piece,
                                          groups[i].at, kDebrisSize,
                                          game_scene::kGroundSortingLayer);
                          }
                      }};
    }

private:
    // World units across one debris picture, against 1 for a full tile.
    static constexpr float kDebrisSize = 0.3f;
    // From the chimney's top to the middle of the smoke picture (whose first puff is low left).
    static constexpr Vector3 kSmokeFromChimney{0.28f, 0.34f, 0};
    std::string folder_;
};

}  // namespace

// Appends one entry per theme to each list and clears nothing first, so it must run once on an
// empty catalogue; a second run would double the lists. Each list has to gain exactly one entry
// per turn of the loop, because a theme's index is its position: a push left out for one theme
// would shift the later themes' pictures down by one.
void FillThemeCatalogue(ThemeArtLists& c) {
    for (const ThemeInfo& theme : ThemeTable()) {
        const ThemeArt art(theme.folder);
        c.themeKeys.push_back(theme.folder);

        c.startSign.push_back(art.Tile("start_sign"));
        c.StartMiddle.push_back(art.Tile("road/start_middle"));
        c.StartTopMiddle.push_back(art.Tile("road/start_top"));
        c.StartBottomMiddle.push_back(art.Tile("road/start_bottom"));
        c.StartLeftMiddle.push_back(art.Tile("road/start_left"));
        c.StartRightMiddle.push_back(art.Tile("road/start_right"));
        c.endSignEmpty.push_back(art.Tile("end_sign_empty"));
        c.endSignFull.push_back(art.Tile("end_sign_full"));
        c.key.push_back(art.Tile("key"));
        c.keyShadow.push_back(art.Tile("key_shadow"));
        // The green square carries the catalogue's "blue" house piece, drawn green so that it
        // reads as its square's name. Chimney tops as the drawings place them.
        c.redHouses.push_back(art.House("RedHouse", "house_red", {0.13f, 0.56f, 0}));
        c.blueHouses.push_back(art.House("BlueHouse", "house_green", {0.265f, 0.5f, 0}));
        c.water.push_back(art.Tile("water"));
        c.tree1.push_back(art.Tree("Tree1", "tree1"));
        c.tree2.push_back(art.Tree("Tree2", "tree2"));
        c.GrassBurst.push_back(art.Burst("GrassBurst", "burst_grass"));
        c.WaterBurst.push_back(art.Burst("WaterBurst", "burst_water"));
        c.grass1.push_back(art.Tile("grass1"));
        c.grass2.push_back(art.Tile("grass2"));
        c.grass3.push_back(art.Tile("grass3"));
        c.grass1Trim.push_back(art.Tile("grass1_trim"));
        c.grass2Trim.push_back(art.Tile("grass2_trim"));
        c.grass3Trim.push_back(art.Tile("grass3_trim"));
        c.dirt.push_back(art.Tile("dirt"));

        // Both directions of a turn or a straight are one drawing; the lists stay separate so
        // that a theme may draw them apart.
        for (const char* family : {"road", "bridge"}) {
            // The family name is both the art subfolder and the choice between plain and bridge
            // lists. A drawing missing from either folder is thus asked for by the same piece name
            // in both.
            const std::string f = family;
            const bool bridge = f == "bridge";
            // References, not copies: the pushes below must land in the catalogue's own lists.
            auto& topMiddle = bridge ? c.TopMiddle_Bridge : c.TopMiddle;
            auto& bottomMiddle = bridge ? c.BottomMiddle_Bridge : c.BottomMiddle;
            auto& leftMiddle = bridge ? c.LeftMiddle_Bridge : c.LeftMiddle;
            auto& rightMiddle = bridge ? c.RightMiddle_Bridge : c.RightMiddle;
            topMiddle.push_back(art.Tile(f + "/top_middle"));
            bottomMiddle.push_back(art.Tile(f + "/bottom_middle"));
            leftMiddle.push_back(art.Tile(f + "/left_middle"));
            rightMiddle.push_back(art.Tile(f + "/right_middle"));
            (bridge ? c.TopLeft_Bridge : c.TopLeft).push_back(art.Tile(f + "/top_left"));
            (bridge ? c.LeftTop_Bridge : c.LeftTop).push_back(art.Tile(f + "/top_left"));
            (bridge ? c.TopRight_Bridge : c.TopRight).push_back(art.Tile(f + "/top_right"));
            (bridge ? c.RightTop_Bridge : c.RightTop).push_back(art.Tile(f + "/top_right"));
            (bridge ? c.BottomLeft_Bridge : c.BottomLeft).push_back(art.Tile(f + "/bottom_left"));
            (bridge ? c.LeftBottom_Bridge : c.LeftBottom).push_back(art.Tile(f + "/bottom_left"));
            (bridge ? c.BottomRight_Bridge : c.BottomRight)
                .push_back(art.Tile(f + "/bottom_right"));
            (bridge ? c.RightBottom_Bridge : c.RightBottom)
                .push_back(art.Tile(f + "/bottom_right"));
            (bridge ? c.TopBottom_Bridge : c.TopBottom).push_back(art.Tile(f + "/vertical"));
            (bridge ? c.BottomTop_Bridge : c.BottomTop).push_back(art.Tile(f + "/vertical"));
            (bridge ? c.LeftRight_Bridge : c.LeftRight).push_back(art.Tile(f + "/horizontal"));
            (bridge ? c.RightLeft_Bridge : c.RightLeft).push_back(art.Tile(f + "/horizontal"));
        }
        // Only the road straights have a second picture, and the bridges have none. As with the
        // first pictures, both directions of a straight share one drawing, so "road/vertical_alt"
        // serves top to bottom and bottom to top.
        c.TopBottom_alt.push_back(art.Tile("road/vertical_alt"));
        c.BottomTop_alt.push_back(art.Tile("road/vertical_alt"));
        c.LeftRight_alt.push_back(art.Tile("road/horizontal_alt"));
        c.RightLeft_alt.push_back(art.Tile("road/horizontal_alt"));

        DebriLayoutByTheme debris;
        debris.name = theme.name;
        // Each layout names its front, middle and back piece in that order, with the front piece
        // lowest on the square and the back one highest, as in GrassDebri1 where y goes from -0.3
        // to 0.1 to 0.3. The lookup draws from however many layouts the list holds, so adding one
        // needs no change there.
        debris.grassDebriLayouts = {
            art.Layout("GrassDebri1", {"pebble", {-0.3f, -0.3f}}, {"tuft", {0.25f, 0.1f}},
                       {"flower", {-0.1f, 0.3f}}),
            art.Layout("GrassDebri2", {"flower", {0.3f, -0.25f}}, {"pebble", {-0.25f, 0}},
                       {"tuft", {0.2f, 0.3f}}),
            art.Layout("GrassDebri3", {"twig", {0, -0.3f}}, {"flower", {0.3f, 0.2f}},
                       {"pebble", {-0.3f, 0.25f}}),
        };
        debris.waterDebriLayouts = {
            art.Layout("WaterDebri1", {"lily", {-0.2f, -0.2f}}, {"ripple", {0.2f, 0.1f}},
                       {"reed", {0.3f, 0.35f}}),
            art.Layout("WaterDebri2", {"ripple", {0.25f, -0.25f}}, {"lily", {-0.2f, 0.15f}},
                       {"reed", {-0.35f, 0.3f}}),
        };
        // Moved rather than copied, as the local is not used again in this turn.
        c.debriLayoutsByTheme.push_back(std::move(debris));
    }
}
