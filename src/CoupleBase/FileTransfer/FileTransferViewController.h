#pragma once
// "文件传输": the teacher hands the replay folder to customer support through a browser
// on a computer of the same Wi-Fi network. A switch starts the web file manager (only on
// Wi-Fi); the page shows its address, with its random key, and copies it. The server runs
// only while the switch is on, the page is shown and the app is in the foreground; the
// back item refuses to leave while it runs, and the screen does not lock meanwhile.

#include <map>
#include <memory>
#include <string>

#include "Base/Screens/BaseViewController.h"

namespace ui {
class Button;
class Label;
class Switch;
class View;
}  // namespace ui

namespace kvr {

class FileTransferWebServer;

class FileTransferViewController : public BaseViewController {
public:
    KVR_CLASS_NAME(FileTransferViewController)

    static std::shared_ptr<FileTransferViewController> initWithFolderPath(const std::string& folderPath);
    ~FileTransferViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;

    void startServer(ui::Switch& sender);
    void stopServer();
    void updateUI();
    void copyURL();
    void close();
    // The back item: leaves only while the server is off.
    void backItemTapped();
    void registrationNotice();
    void applicationDidEnterBackground();
    void applicationDidBecomeActive();
    // Lesson id to file title, from the local recording-upload rows (first title wins).
    static std::map<std::string, std::string> getCourseVideoFileDictionary();

    // Created on first read; dropped after every stop.
    const std::shared_ptr<FileTransferWebServer>& webServer();
    bool isServing() const;
    const std::string& folderPath() const { return folderPath_; }
    const std::shared_ptr<ui::Label>& labelTitle() const { return labelTitle_; }
    const std::shared_ptr<ui::View>& viewContainer() const { return viewContainer_; }
    const std::shared_ptr<ui::Label>& labelName() const { return labelName_; }
    const std::shared_ptr<ui::Switch>& switchWebServer() const { return switchWebServer_; }
    const std::shared_ptr<ui::Label>& labelUrl() const { return labelUrl_; }
    const std::shared_ptr<ui::Button>& buttonCopy() const { return buttonCopy_; }
    const std::shared_ptr<ui::Label>& labelTips() const { return labelTips_; }

    static constexpr const char* kHeaderText = "在下面文件列表中，选中对应文件，点击左边“下载”图标即可下载";

protected:
    FileTransferViewController() = default;

private:
    void initUI();

    std::shared_ptr<ui::Label> labelTitle_;
    std::shared_ptr<ui::View> viewContainer_;
    std::shared_ptr<ui::Label> labelName_;
    std::shared_ptr<ui::Switch> switchWebServer_;
    std::shared_ptr<ui::Label> labelUrl_;
    std::shared_ptr<ui::Button> buttonCopy_;
    std::shared_ptr<ui::Label> labelTips_;
    std::shared_ptr<FileTransferWebServer> webServer_;
    std::string folderPath_;
    bool observing_ = false;
};

}  // namespace kvr
