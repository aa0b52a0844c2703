// Body parsing within the published limits, and the rules for names, addresses and passwords.
#include "backend/RequestFields.h"

#include <algorithm>

#include "backend/Limits.h"

namespace backend {

namespace {

// Turns a request body into checked values in two stages. ParseBodyObject throws at once for a
// body that is unusable as a whole. RequestFields then reads single members of the parsed object,
// passing strings through a check such as CheckUsername, and files problems in errors_ instead of
// throwing. Its readers return a placeholder or the rejected text after an error, so callers must
// call ThrowIfAny before they use the values.
bool IsAsciiAlnum(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// The deepest nesting of arrays and objects, found without building anything, so a body made
// of thousands of brackets is refused before the parser sees it.
int NestingDepth(std::string_view text) {
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        // Brackets inside strings do not count. In {"a":["]"]} the depth goes 1, 2, skips the
        // quoted bracket, then falls to 1 and 0, so the result is 2.
        if (inString) {
            if (escaped) {
                // The character after a backslash is passed over, so \" does not end the string,
                // while in \\" the quote does.
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if (c == ']' || c == '}') {
            // Stray closers can take the depth below zero; the parser rejects such text
            // afterwards.
            --depth;
        }
    }
    return deepest;
}

FieldError Error(const char* code, std::string message) {
    return {code, std::move(message)};
}

}  // namespace

nlohmann::json ParseBodyObject(std::string_view body) {
    // The size comes first because it costs nothing to test and bounds the work of the scan and
    // the parse below.
    if (body.size() > kMaxBodyBytes) {
        throw ApiError{413, codes::kBodyTooLarge,
                       "The body is larger than " + std::to_string(kMaxBodyBytes) + " bytes."};
    }
    if (NestingDepth(body) > kMaxJsonDepth) {
        throw ApiError{400, codes::kMalformedJson,
                       "The body nests deeper than " + std::to_string(kMaxJsonDepth) + " levels."};
    }
    // With exceptions off, a syntax error or invalid UTF-8 yields a discarded value, which the
    // next test turns into an ApiError.
    nlohmann::json parsed = nlohmann::json::parse(body, nullptr, /*allow_exceptions=*/false);
    if (parsed.is_discarded()) {
        throw ApiError{400, codes::kMalformedJson, "The body is not valid JSON (UTF-8)."};
    }
    // Valid JSON such as [1] or "x" ends here, because RequestFields looks members up by key.
    if (!parsed.is_object()) {
        throw ApiError{400, codes::kInvalidRequest, "The body must be a JSON object."};
    }
    return parsed;
}

// Folds ASCII letters only and ignores the locale; other bytes, such as those of UTF-8 letters,
// pass through unchanged and the length stays the same.
std::string FoldCase(std::string_view text) {
    std::string folded(text);
    for (char& c : folded) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return folded;
}

// Lengths are counted in bytes, which equals characters for any name that also passes the
// character test. The length rules run first, so a name that breaks both is reported for its
// length.
std::optional<FieldError> CheckUsername(const std::string& name) {
    if (name.size() < kMinUsernameChars) {
        return Error(codes::kTooShort, "The user name needs at least " +
                                           std::to_string(kMinUsernameChars) + " characters.");
    }
    if (name.size() > kMaxUsernameChars) {
        return Error(codes::kTooLong, "The user name may have at most " +
                                          std::to_string(kMaxUsernameChars) + " characters.");
    }
    for (char c : name) {
        if (!IsAsciiAlnum(c) && c != '_' && c != '-' && c != '.') {
            return Error(codes::kBadCharacters,
                         "The user name may hold only letters A-Z, digits and _ - .");
        }
    }
    // The game-data string writes "none" for a missing name and uses the marker to find the
    // name; a player called either would read back as someone else.
    const std::string folded = FoldCase(name);
    // "none" is refused only as the whole name, so "none1" passes, but the marker is refused
    // anywhere in it. Testing the folded name catches "None" and "NONE" too.
    if (folded == "none" || folded.find("tgusernametg") != std::string::npos) {
        return Error(codes::kReserved, "This user name is reserved; choose another.");
    }
    return std::nullopt;
}

std::optional<FieldError> CheckEmail(const std::string& email) {
    if (email.size() > kMaxEmailBytes) {
        return Error(codes::kTooLong, "The e-mail address may have at most " +
                                          std::to_string(kMaxEmailBytes) + " characters.");
    }
    // One message serves every format failure below, so the answer does not say which part was
    // wrong.
    const FieldError bad =
        Error(codes::kInvalidFormat, "The e-mail address must look like name@example.com.");
    const std::size_t at = email.find('@');
    // The index of the '@' is also the length of the part before it, so 64 characters are allowed
    // and 65 are not. An empty address has no '@' and fails here.
    if (at == std::string::npos || at == 0 || at > 64 ||
        email.find('@', at + 1) != std::string::npos) {
        return bad;
    }
    // Both views point into email and copy nothing.
    const std::string_view local(email.data(), at);
    const std::string_view domain(email.data() + at + 1, email.size() - at - 1);
    static constexpr std::string_view kLocalPunctuation = ".!#$%&'*+/=?^_`{|}~-";
    for (char c : local) {
        if (!IsAsciiAlnum(c) && kLocalPunctuation.find(c) == std::string_view::npos) return bad;
    }
    // front() and back() need a non-empty part, which the at == 0 test above ensures.
    if (local.front() == '.' || local.back() == '.' || local.find("..") != std::string_view::npos) {
        return bad;
    }
    // The domain: dot-separated labels of letters, digits and inner hyphens, at least two.
    if (domain.empty() || domain.find('.') == std::string_view::npos) return bad;
    std::size_t labelStart = 0;
    // Runs one step past the last character so that the final label is closed like the others. For
    // "example.com", i = 7 closes "example" and sets labelStart to 8, and i = 11 closes "com". The
    // end test comes first, so domain[11] is not read.
    for (std::size_t i = 0; i <= domain.size(); ++i) {
        if (i == domain.size() || domain[i] == '.') {
            const std::string_view label = domain.substr(labelStart, i - labelStart);
            // The empty test must lead, since front() is undefined on an empty view. Empty labels
            // come from "a..b", a leading dot or a trailing one.
            if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-') {
                return bad;
            }
            labelStart = i + 1;
        } else if (!IsAsciiAlnum(domain[i]) && domain[i] != '-') {
            return bad;
        }
    }
    return std::nullopt;
}

namespace {
// Sizes are bytes, so a UTF-8 letter such as é counts as two towards both limits. New and login
// passwords differ only in minBytes.
std::optional<FieldError> CheckPasswordBytes(const std::string& password, std::size_t minBytes) {
    if (password.size() < minBytes) {
        return Error(codes::kTooShort,
                     "The password needs at least " + std::to_string(minBytes) + " characters.");
    }
    if (password.size() > kMaxPasswordBytes) {
        return Error(codes::kTooLong, "The password may have at most " +
                                          std::to_string(kMaxPasswordBytes) + " bytes.");
    }
    for (char c : password) {
        // Where char is signed, a UTF-8 byte such as 0xC3 would be negative and pass for a control
        // character without this cast.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) {
            return Error(codes::kBadCharacters, "The password may not hold control characters.");
        }
    }
    return std::nullopt;
}
}  // namespace

std::optional<FieldError> CheckNewPassword(const std::string& password) {
    return CheckPasswordBytes(password, kMinPasswordBytes);
}

// Logins check only what no stored password can break, so a rule made stricter later still
// lets old passwords in.
std::optional<FieldError> CheckLoginPassword(const std::string& password) {
    // A minimum of 1 still refuses an empty password.
    return CheckPasswordBytes(password, 1);
}

// Letter case is accepted as it comes and not folded, unlike in the reserved-name test of
// CheckUsername.
std::optional<FieldError> CheckDeviceId(const std::string& deviceId) {
    if (deviceId.empty()) return Error(codes::kTooShort, "The device id is empty.");
    if (deviceId.size() > kMaxDeviceIdBytes) {
        return Error(codes::kTooLong, "The device id may have at most " +
                                          std::to_string(kMaxDeviceIdBytes) + " characters.");
    }
    for (char c : deviceId) {
        if (!IsAsciiAlnum(c) && c != '-' && c != '_' && c != '.' && c != ':') {
            return Error(codes::kBadCharacters,
                         "The device id may hold only letters A-Z, digits and - _ . :");
        }
    }
    return std::nullopt;
}

// A JSON null counts as missing. The message names the JSON key, while the error is filed under
// field. The returned pointer leads into body_, so it holds only while the caller's body lives
// unchanged.
const nlohmann::json* RequestFields::Member(const std::string& member, const std::string& field) {
    const auto it = body_.find(member);
    if (it == body_.end() || it->is_null()) {
        Add(field, Error(codes::kRequired, "\"" + member + "\" is missing."));
        return nullptr;
    }
    return &*it;
}

std::string RequestFields::Text(const std::string& member, const std::string& field,
                                const FieldCheck& check) {
    const nlohmann::json* value = Member(member, field);
    if (value == nullptr) return {};
    if (!value->is_string()) {
        Add(field, Error(codes::kWrongType, "\"" + member + "\" must be a string."));
        return {};
    }
    std::string text = value->get<std::string>();
    // The text is returned even when the check fails; only the filed error marks it as bad. The
    // check must hold a function, as calling an empty std::function throws.
    if (auto error = check(text)) Add(field, std::move(*error));
    return text;
}

std::int64_t RequestFields::Integer(const std::string& member, const std::string& field,
                                    std::int64_t min, std::int64_t max) {
    const nlohmann::json* value = Member(member, field);
    if (value == nullptr) return 0;
    // 3.0 is refused as well, because the parser stores it as a floating-point number.
    if (!value->is_number_integer()) {
        Add(field, Error(codes::kWrongType, "\"" + member + "\" must be a whole number."));
        return 0;
    }
    // Unsigned values above the signed range arrive as number_unsigned.
    if (value->is_number_unsigned() &&
        value->get<std::uint64_t>() > static_cast<std::uint64_t>(max)) {
        Add(field,
            Error(codes::kOutOfRange, "\"" + member + "\" must be from " + std::to_string(min) +
                                          " to " + std::to_string(max) + "."));
        return 0;
    }
    const auto number = value->get<std::int64_t>();
    if (number < min || number > max) {
        Add(field,
            Error(codes::kOutOfRange, "\"" + member + "\" must be from " + std::to_string(min) +
                                          " to " + std::to_string(max) + "."));
        // The 0 returned on errors may itself lie outside min to max.
        return 0;
    }
    return number;
}

// A missing or null member yields the fallback without an error. A value of another type, such as
// 1 or "true", yields it too but files an error.
bool RequestFields::OptionalFlag(const std::string& member, const std::string& field,
                                 bool fallback) {
    const auto it = body_.find(member);
    if (it == body_.end() || it->is_null()) return fallback;
    if (!it->is_boolean()) {
        Add(field, Error(codes::kWrongType, "\"" + member + "\" must be true or false."));
        return fallback;
    }
    return it->get<bool>();
}

// Public, so callers can file errors they find themselves and have ThrowIfAny report them with the
// rest.
void RequestFields::Add(const std::string& field, FieldError error) {
    // The first error of a field is the one to fix first; later ones would only repeat it.
    errors_.emplace(field, std::move(error));
}

// Belongs after the last read, since errors filed later would not be in the report. It does
// nothing when no error was filed.
void RequestFields::ThrowIfAny() const {
    if (errors_.empty()) return;
    throw ApiError{400, codes::kInvalidRequest,
                   "Some fields are missing or break a rule; see details.", errors_};
}

}  // namespace backend
