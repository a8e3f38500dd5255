#pragma once
// One navigation of a web view, the action that asks for it, and load errors.

#include <memory>
#include <string>

#include "Platform/Web/URLRequest.h"

namespace ui {

enum class NavigationType { LinkActivated, FormSubmitted, BackForward, Reload, FormResubmitted, Other = -1 };
enum class NavigationActionPolicy { Cancel, Allow };

struct NavigationAction {
    URLRequest request;
    NavigationType navigationType = NavigationType::Other;
    // For the main frame's navigation to a bridge address: the document that asked, as a
    // script message names it (empty when the engine does not tell).
    std::string sourceFrameURL, sourceDocumentId;
};

// Error codes of the URL loading domain.
constexpr int URLErrorUnknown = -1;
constexpr int URLErrorCancelled = -999;
constexpr int URLErrorBadURL = -1000;
constexpr int URLErrorTimedOut = -1001;
constexpr int URLErrorUnsupportedURL = -1002;
constexpr int URLErrorCannotConnectToHost = -1004;
constexpr int URLErrorResourceUnavailable = -1008;
constexpr int URLErrorBadServerResponse = -1011;
constexpr int URLErrorSecureConnectionFailed = -1200;
constexpr int URLErrorFileDoesNotExist = -1100;
constexpr int URLErrorNoPermissionsToReadFile = -1102;

struct WebError {
    std::string domain = "URLErrorDomain";
    int code = URLErrorUnknown;
    std::string localizedDescription;
    // A script that failed in a page: the kind of its exception ("TypeError"; "exception"
    // for a thrown value that is no error), the address of the script's document and the
    // place. Nothing the script or its arguments held is kept: the engine's text quotes
    // them, and a reply carries what the page was given.
    std::string scriptKind{};
    std::string scriptSourceURL{};
    int scriptLine = 0;
    int scriptColumn = 0;
};

// The error of a script from the engine's text ("<address>:<line>:<column>: <Kind>: ..."):
// the kind and the place only. Its description is "<Kind> at <line>:<column>".
WebError scriptFailureFromEngineText(const std::string& text);

// Identifies a navigation across its delegate calls.
class Navigation {
public:
    Navigation(long identifier, URLRequest request, NavigationType type)
        : identifier_(identifier), request_(std::move(request)), type_(type) {}
    long identifier() const { return identifier_; }
    const URLRequest& request() const { return request_; }
    NavigationType navigationType() const { return type_; }

private:
    long identifier_;
    URLRequest request_;
    NavigationType type_;
};

using NavigationPtr = std::shared_ptr<Navigation>;

}  // namespace ui
