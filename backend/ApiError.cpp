// The error report's JSON form.
#include "backend/ApiError.h"

namespace backend {

// Builds the report under a single "error" key; details is an object even without field errors,
// retryAfterSeconds appears only when set, and status and headers stay out.
nlohmann::json ApiError::ToJson() const {
    nlohmann::json error = {{"code", code}, {"message", message}};
    nlohmann::json fields = nlohmann::json::object();
    for (const auto& [name, detail] : details) {
        fields[name] = {{"code", detail.code}, {"message", detail.message}};
    }
    error["details"] = std::move(fields);
    if (retryAfterSeconds) error["retryAfterSeconds"] = *retryAfterSeconds;
    return {{"error", std::move(error)}};
}

}  // namespace backend
