// Reading a request body: parsing it within limits, and checking its fields, all errors at once.
#pragma once

#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "backend/ApiError.h"

namespace backend {

// The body as a JSON object; throws ApiError for an oversize body (413), one that is not JSON
// or nests deeper than kMaxJsonDepth, and JSON that is not an object (400).
nlohmann::json ParseBodyObject(std::string_view body);

// Each check names the first rule the value breaks, or nothing when it is fine.
using FieldCheck = std::function<std::optional<FieldError>(const std::string&)>;
std::optional<FieldError> CheckUsername(const std::string& name);
std::optional<FieldError> CheckEmail(const std::string& email);
std::optional<FieldError> CheckNewPassword(const std::string& password);
std::optional<FieldError> CheckLoginPassword(const std::string& password);
std::optional<FieldError> CheckDeviceId(const std::string& deviceId);

// The forms names and addresses are compared in: upper and lower case are the same.
std::string FoldCase(std::string_view text);

// Reads members of one body object, gathering every field error so that the answer can carry
// them all; ThrowIfAny then turns them into one report.
class RequestFields {
public:
    explicit RequestFields(const nlohmann::json& body) : body_(body) {}

    // member: the JSON key; field: the name the report uses for it.
    std::string Text(const std::string& member, const std::string& field, const FieldCheck& check);
    std::int64_t Integer(const std::string& member, const std::string& field, std::int64_t min,
                         std::int64_t max);
    bool OptionalFlag(const std::string& member, const std::string& field, bool fallback);

    void Add(const std::string& field, FieldError error);
    const FieldErrors& Errors() const { return errors_; }
    void ThrowIfAny() const;

private:
    const nlohmann::json* Member(const std::string& member, const std::string& field);

    const nlohmann::json& body_;
    FieldErrors errors_;
};

}  // namespace backend
