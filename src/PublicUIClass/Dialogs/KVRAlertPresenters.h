#pragma once
// Plugs the standard alert and the toasts into the request engine and the low-storage
// warning, which reach the user through presenter hooks. The fill functions only set the
// members they own, so the app can add its own (saveLog, clearImageDiskCache...) before
// installing the presenter.

#include "BaseDatas/Helper/FreespaceAlertViewHelper.h"
#include "BaseDatas/Helper/NetworkHelper.h"

namespace kvr {

struct KVRAlertPresenters {
    // showToast (window toast) and showAlert (the sign-in-again alert, one at a time).
    static void fillNetworkPresenter(NetworkPresenter& presenter);
    // showAlert (the standard alert), showProgress (window spinner), showToast (window toast).
    static void fillFreespaceAlertPresenter(FreespaceAlertPresenter& presenter);

    // Start-up: installs both with the members above (others keep their defaults).
    static inline void install() {
        NetworkPresenter network;
        fillNetworkPresenter(network);
        NetworkHelper::setPresenter(std::move(network));
        FreespaceAlertPresenter freespace;
        fillFreespaceAlertPresenter(freespace);
        FreespaceAlertViewHelper::setPresenter(std::move(freespace));
    }
};

}  // namespace kvr
