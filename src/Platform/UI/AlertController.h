#pragma once
// The system alert and action sheet: a title, a message, actions with styles and handlers,
// and (alerts only) text fields. Shown by presenting it; it covers the window with a dim
// layer and leaves the presenter shown. A tap on an action dismisses the alert at once and
// then runs the action's handler.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/UI/ViewController.h"

namespace ui {

class Button;
class Label;
class TextField;

enum class AlertControllerStyle { ActionSheet = 0, Alert = 1 };
enum class AlertActionStyle { Default = 0, Cancel = 1, Destructive = 2 };

class AlertAction : public Object {
public:
    using Handler = std::function<void(AlertAction& action)>;
    static std::shared_ptr<AlertAction> actionWithTitleStyleHandler(const std::string& title, AlertActionStyle style,
                                                                    Handler handler = {});

    const std::string& title() const { return title_; }
    AlertActionStyle style() const { return style_; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    const Handler& handler() const { return handler_; }
    void setChangeHandler(std::function<void()> handler) { changed_ = std::move(handler); }

protected:
    AlertAction() = default;

private:
    std::string title_;
    AlertActionStyle style_ = AlertActionStyle::Default;
    bool enabled_ = true;
    Handler handler_;
    std::function<void()> changed_;
};

class AlertController : public ViewController {
public:
    static std::shared_ptr<AlertController> alertControllerWithTitleMessagePreferredStyle(const std::string& title,
                                                                                           const std::string& message,
                                                                                           AlertControllerStyle style);

    const std::string& message() const { return message_; }
    void setMessage(const std::string& message);
    void setTitle(const std::string& title) override;
    AlertControllerStyle preferredStyle() const { return style_; }

    // In the order added. A second cancel action is refused (false).
    bool addAction(const std::shared_ptr<AlertAction>& action);
    const std::vector<std::shared_ptr<AlertAction>>& actions() const { return actions_; }
    // Drawn bold; nullptr: the cancel action is.
    std::shared_ptr<AlertAction> preferredAction() const { return preferred_.lock(); }
    void setPreferredAction(const std::shared_ptr<AlertAction>& action);
    // The first action with the title (nullptr when none).
    std::shared_ptr<AlertAction> actionWithTitle(const std::string& title) const;

    // Alerts only (false for an action sheet); the handler sets the field up.
    bool addTextFieldWithConfigurationHandler(std::function<void(TextField&)> configure = {});
    const std::vector<std::shared_ptr<TextField>>& textFields() const { return textFields_; }

    // The button showing `action` once the view is loaded (nullptr otherwise).
    std::shared_ptr<Button> buttonForAction(const std::shared_ptr<AlertAction>& action);
    // What a tap on the action's button does: dismiss, then the handler. False when the
    // action is not here or is disabled.
    bool performAction(const std::shared_ptr<AlertAction>& action);

    // The actions in the order shown (cancel last, or first of two side by side).
    std::vector<std::shared_ptr<AlertAction>> displayedActions() const;
    // The box holding title, message, fields and buttons.
    std::shared_ptr<View> contentBox() const { return box_; }

    void loadView() override;
    void layoutChildViews() override;

protected:
    AlertController() = default;
    void init() override;

private:
    void rebuild();

    std::string message_;
    AlertControllerStyle style_ = AlertControllerStyle::Alert;
    std::vector<std::shared_ptr<AlertAction>> actions_;
    std::weak_ptr<AlertAction> preferred_;
    std::vector<std::shared_ptr<TextField>> textFields_;
    std::shared_ptr<View> box_, header_;
    std::shared_ptr<Label> titleLabel_, messageLabel_;
    std::vector<std::pair<std::shared_ptr<AlertAction>, std::shared_ptr<Button>>> buttons_;
    bool acting_ = false;
};

}  // namespace ui
