// Rich-text markup: recognising style tags, stripping them and splitting text into styled runs.
#include "engine/ui/Text.h"

#include <cctype>
#include <optional>
#include <utility>

namespace engine {

namespace {

// Reads angle-bracket markup in one pass and yields either the bare text or a list of styled runs.
// Walk asks ReadTag at each '<' whether a recognised tag starts there, and hands the text between
// tags to one callback and the tags to another. StripRichText ignores the tags, while Runs uses
// them to change the current style. A '<' that starts no recognised tag stays part of the text, so
// malformed markup is shown and not lost.
enum class TagKind { Bold, Italic, Size, Color, Material };

// One parsed tag. ReadTag fills size and color only for an opening tag of that kind; length lets
// Walk jump past the whole tag.
struct Tag {
    TagKind kind = TagKind::Bold;
    bool closing = false;
    int size = 0;
    Color color;
    std::size_t length = 0;  // characters from '<' to '>' inclusive
};

// Gives 0 to 15, or -1 for anything that is not a hex digit. The cast to unsigned char is needed
// because tolower is undefined for most negative values.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Accepts '#' with 6 or 8 hex digits, or one of the names below in lower case. Anything else gives
// nullopt, which makes ReadTag reject the tag.
std::optional<Color> ParseColor(std::string_view v) {
    if (!v.empty() && v.front() == '#') {
        v.remove_prefix(1);
        if (v.size() != 6 && v.size() != 8) return std::nullopt;
        // Six digits fill only the first three channels, so alpha keeps its 1.
        float channels[4] = {1, 1, 1, 1};
        for (std::size_t i = 0; i < v.size(); i += 2) {
            int hi = HexDigit(v[i]), lo = HexDigit(v[i + 1]);
            if (hi < 0 || lo < 0) return std::nullopt;
            // For #FF8000 the second pair gives 8 * 16 + 0 = 128, so green is 128 / 255, about
            // 0.5.
            channels[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        return Color{channels[0], channels[1], channels[2], channels[3]};
    }
    static const std::pair<std::string_view, Color> kNames[] = {
        {"black", {0, 0, 0, 1}},         {"white", {1, 1, 1, 1}},
        {"red", {1, 0, 0, 1}},           {"green", {0, 0.5f, 0, 1}},
        {"blue", {0, 0, 1, 1}},          {"yellow", {1, 1, 0, 1}},
        {"cyan", {0, 1, 1, 1}},          {"magenta", {1, 0, 1, 1}},
        {"grey", {0.5f, 0.5f, 0.5f, 1}}, {"gray", {0.5f, 0.5f, 0.5f, 1}},
        {"orange", {1, 0.65f, 0, 1}},
    };
    for (const auto& [name, c] : kNames)
        if (v == name) return c;
    return std::nullopt;
}

// Accepts 1 to 9999 in plain digits; signs, spaces and zero are refused. The limit of four
// characters also keeps n from overflowing.
std::optional<int> ParseSize(std::string_view v) {
    if (v.empty() || v.size() > 4) return std::nullopt;
    int n = 0;
    for (char c : v) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + (c - '0');
    }
    if (n <= 0) return std::nullopt;
    return n;
}

// The recognised tag that starts at s[pos] (a '<'), if it is one.
std::optional<Tag> ReadTag(std::string_view s, std::size_t pos) {
    std::size_t end = s.find('>', pos + 1);
    if (end == std::string_view::npos) return std::nullopt;
    std::string_view body = s.substr(pos + 1, end - pos - 1);
    // Another '<' before the '>' means that this one is plain text: in "a < b <i>" the first is
    // refused, and Walk goes on to find the real tag.
    if (body.find('<') != std::string_view::npos) return std::nullopt;
    Tag tag;
    tag.length = end - pos + 1;
    if (!body.empty() && body.front() == '/') {
        tag.closing = true;
        body.remove_prefix(1);
    }
    std::size_t eq = body.find('=');
    // Without a '=' eq is npos, and substr then takes the whole body as the name.
    std::string_view name = body.substr(0, eq);
    std::optional<std::string_view> value;
    if (eq != std::string_view::npos) value = body.substr(eq + 1);
    if (tag.closing && value) return std::nullopt;

    if (name == "b" || name == "i") {
        if (value) return std::nullopt;
        tag.kind = name == "b" ? TagKind::Bold : TagKind::Italic;
        return tag;
    }
    if (name == "size") {
        tag.kind = TagKind::Size;
        if (tag.closing) return tag;
        if (!value) return std::nullopt;
        auto n = ParseSize(*value);
        if (!n) return std::nullopt;
        tag.size = *n;
        return tag;
    }
    if (name == "color") {
        tag.kind = TagKind::Color;
        if (tag.closing) return tag;
        if (!value) return std::nullopt;
        auto c = ParseColor(*value);
        if (!c) return std::nullopt;
        tag.color = *c;
        return tag;
    }
    if (name == "material") {
        tag.kind = TagKind::Material;
        if (tag.closing || (value && !value->empty())) return tag;
        return std::nullopt;
    }
    return std::nullopt;
}

// Calls onText for each stretch of visible text and onTag for each recognised tag, in order.
template <class OnText, class OnTag>
void Walk(std::string_view s, OnText onText, OnTag onTag) {
    std::size_t textStart = 0;
    for (std::size_t i = 0; i < s.size();) {
        if (s[i] == '<') {
            if (auto tag = ReadTag(s, i)) {
                // Adjacent tags leave nothing between them, and this test keeps onText from
                // getting an empty piece.
                if (i > textStart) onText(s.substr(textStart, i - textStart));
                onTag(*tag);
                i += tag->length;
                textStart = i;
                continue;
            }
        }
        ++i;
    }
    if (s.size() > textStart) onText(s.substr(textStart));
}

}  // namespace

std::string Text::StripRichText(std::string_view markup) {
    std::string out;
    Walk(
        markup, [&](std::string_view piece) { out.append(piece); }, [](const Tag&) {});
    return out;
}

std::string Text::RichTextPlain() const {
    return richText ? StripRichText(text) : text;
}

std::vector<TextRun> Text::Runs() const {
    // Starts from the label's own settings. Tags change this copy, and append stamps it on each
    // piece.
    TextRun style{{},
                  color,
                  fontSize,
                  fontStyle == FontStyle::Bold || fontStyle == FontStyle::BoldAndItalic,
                  fontStyle == FontStyle::Italic || fontStyle == FontStyle::BoldAndItalic};
    std::vector<TextRun> runs;
    auto append = [&](std::string_view piece) {
        if (!runs.empty()) {
            TextRun& last = runs.back();
            // A piece in the same style as the last run joins it, so a material tag or a stray
            // closing tag does not split the text into more runs.
            if (last.color == style.color && last.fontSize == style.fontSize &&
                last.bold == style.bold && last.italic == style.italic) {
                last.text.append(piece);
                return;
            }
        }
        TextRun run = style;
        run.text = std::string(piece);
        runs.push_back(std::move(run));
    };
    if (!richText) {
        if (!text.empty()) append(text);
        return runs;
    }
    // Each open tag remembers the style it replaced; its closing tag brings that style back
    // (and forgets tags opened inside it and left open).
    std::vector<std::pair<TagKind, TextRun>> open;
    Walk(text, append, [&](const Tag& tag) {
        if (tag.closing) {
            // Searches from the innermost open tag outwards. In <b><i>x</b>y the closing tag finds
            // entry 0, restores the style from before <b> and drops both entries, so y has the
            // label's own style and a later </i> matches nothing.
            for (std::size_t i = open.size(); i-- > 0;) {
                if (open[i].first != tag.kind) continue;
                style = open[i].second;
                open.resize(i);
                break;
            }
            return;
        }
        open.emplace_back(tag.kind, style);
        switch (tag.kind) {
            case TagKind::Bold:
                style.bold = true;
                break;
            case TagKind::Italic:
                style.italic = true;
                break;
            case TagKind::Size:
                style.fontSize = tag.size;
                break;
            case TagKind::Color:
                // Here color is the label's own, not the enclosing tag's, so nested colour tags do
                // not multiply each other's alpha. A tag alpha of 0.5 on a label alpha of 0.5
                // gives 0.25.
                style.color = {tag.color.r, tag.color.g, tag.color.b, tag.color.a * color.a};
                break;
            case TagKind::Material:
                break;
        }
    });
    return runs;
}

}  // namespace engine
