// The error report's JSON form.
#include "backend/ApiError.h"

#include "backend/Protocol.h"

namespace backend {

// Builds the answer's body as one nested object; status and headers are left out, for the caller
// to send.
nlohmann::json ApiError::ToJson() const {
    using namespace protocol;
    nlohmann::json error = {{kCode, code}, {kMessage, message}};
    // An explicit object, so a report without field errors gives {} rather than null.
    nlohmann::json fields = nlohmann::json::object();
    for (const auto& [name, detail] : details) {
        fields[name] = {{kCode, detail.code}, {kMessage, detail.message}};
    }
    error[kDetails] = std::move(fields);
    if (retryAfterSeconds) error[kRetryAfterSeconds] = *retryAfterSeconds;
    return {{kError, std::move(error)}};
}

}  // namespace backend
