#include "BaseDatas/Helper/NetworkHelper.h"

#include <nlohmann/json.hpp>

#include "BaseDatas/Helper/NetworkHelperInternal.h"
#include "Platform/Foundation/DispatchQueue.h"
#include "Platform/Foundation/HttpClient.h"

using json = nlohmann::json;

namespace kvr {

namespace {

bool acceptedContentType(const std::string& header) {
    if (header.empty()) return true;
    std::string type = header.substr(0, header.find(';'));
    while (!type.empty() && type.back() == ' ') type.pop_back();
    for (auto& c : type) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return type == "text/plain" || type == "text/html" || type == "text/txt" || type == "application/json";
}

std::string statusReason(int status) {
    switch (status) {
        case 400: return "bad request";
        case 401: return "unauthorized";
        case 403: return "forbidden";
        case 404: return "not found";
        case 405: return "method not allowed";
        case 407: return "proxy authentication required";
        case 500: return "internal server error";
        case 502: return "bad gateway";
        case 503: return "service unavailable";
        case 504: return "gateway timed out";
        default: return "server error";
    }
}

}  // namespace

namespace networkhelper {

// Transport failure of a finished response, or none when the body may be read.
std::optional<TransportError> failureOf(const pf::HttpResponse& response, bool knownUnavailable) {
    if (response.ok() && response.isSuccessStatus()) {
        std::string type = response.header("Content-Type");
        if (acceptedContentType(type)) return std::nullopt;
        return TransportError{-1016, "Request failed: unacceptable content-type: " + type};
    }
    return NetworkHelper::transportErrorOf(response.statusCode, static_cast<int>(response.error), response.errorText,
                                           knownUnavailable);
}

}  // namespace networkhelper

// ---------------------------------------------------------------------------------------
// Transport failures

std::string NetworkHelper::handleErrorResponse(const std::string& description) {
    if (description.find("The network connection was lost") != std::string::npos) return NetworkText::kConnectionLost;
    if (description.find("The request timed out") != std::string::npos) return NetworkText::kTimedOut;
    return description;
}

TransportError NetworkHelper::transportErrorOf(int statusCode, int errorKind, const std::string& errorText,
                                               bool networkKnownUnavailable) {
    switch (static_cast<pf::HttpErrorKind>(errorKind)) {
        case pf::HttpErrorKind::None:
            if (statusCode == 401 || statusCode == 407)
                return {-1013, "Request failed: " + statusReason(statusCode) + " (" + std::to_string(statusCode) + ")"};
            return {-1011, "Request failed: " + statusReason(statusCode) + " (" + std::to_string(statusCode) + ")"};
        case pf::HttpErrorKind::Cancelled: return {-999, "cancelled"};
        case pf::HttpErrorKind::Timeout: return {-1001, "The request timed out."};
        case pf::HttpErrorKind::CannotConnect:
            if (networkKnownUnavailable) return {-1009, "The Internet connection appears to be offline."};
            if (errorText.find("resolve") != std::string::npos)
                return {-1003, "A server with the specified hostname could not be found."};
            return {-1004, "Could not connect to the server."};
        case pf::HttpErrorKind::TlsFailure:
            return {-1200, "An SSL error has occurred and a secure connection to the server cannot be made."};
        case pf::HttpErrorKind::Other:
        default: break;
    }
    for (const char* lost : {"Empty reply", "Recv failure", "Send failure", "receiving data", "sending data",
                             "Connection reset", "Connection died", "transfer closed"})
        if (errorText.find(lost) != std::string::npos) return {-1005, "The network connection was lost."};
    return {-1, errorText.empty() ? std::string("An unknown error occurred.") : errorText};
}

NetworkHelper::TransportReaction NetworkHelper::transportReactionOf(const TransportError& error, bool reportServer) {
    TransportReaction reaction;
    if (error.code == -999) return reaction;
    if (error.code == -1009 && !reportServer) {
        reaction.toast = NetworkText::kConnectFailed;
        reaction.failure = "";
        return reaction;
    }
    if (error.code == -1012 || error.code == -1013) {
        if (!reportServer) reaction.toast = NetworkText::kNetworkError;
        reaction.logRow = !reportServer;
        // A log push must still hear that it ended, or its uploader waits for ever.
        reaction.failure = reportServer ? std::string(NetworkText::kNetworkError) : std::string();
        return reaction;
    }
    std::string text = handleErrorResponse(error.description);
    // The log push runs in the background every 20 s: its failure is nothing the user
    // asked for, so it is toasted over no screen (a lesson least of all).
    if (text != error.description && !reportServer) reaction.toast = text;
    reaction.failure = std::move(text);
    return reaction;
}

namespace networkhelper {

// Shows the toast and writes the log row of a transport failure; the failure text to
// deliver, if any.
std::optional<std::string> reactTo(const TransportError& error, bool reportServer) {
    auto reaction = NetworkHelper::transportReactionOf(error, reportServer);
    if (reaction.toast || reaction.logRow)
        onMain([reaction, error] {
            auto presenter = NetworkHelper::presenter();
            if (reaction.logRow) presenter.saveLog(4, 9, std::to_string(error.code), error.description);
            if (reaction.toast) presenter.showToast(*reaction.toast);
        });
    return reaction.failure;
}

}  // namespace networkhelper

void NetworkHelper::onTransportError(const std::shared_ptr<Call>& call, const TransportError& error) {
    KVR_TRACE("request " + redactedUrl(call->url) + " failed: " + std::to_string(error.code) + " " +
              error.description);
    if (call->task->isCancelled()) {
        call->deliverNothing();
        return;
    }
    if (auto text = reactTo(error, false))
        call->deliverFailure(std::move(*text));
    else
        call->deliverNothing();
}

}  // namespace kvr
