/*
 * Reports an online session as logged in, or starts a login and leaves the completion with the
 * session.
 */
#include "DataTransfer/AgoraMsgLoginHandler.h"

#include "DataTransfer/DorezAzaZoridad.h"

namespace kvr {

void AgoraMsgLoginHandler::agoraMsgVerifyLoginStatusWithLoadingAndCompletion(Loading loading, Completion completion) {
    agoraMsgVerifyLoginStatusWithLoadingAndCompletion(DorezAzaZoridad::shareInstance(), std::move(loading),
                                                      std::move(completion));
}

void AgoraMsgLoginHandler::agoraMsgVerifyLoginStatusWithLoadingAndCompletion(
    const std::shared_ptr<DorezAzaZoridad>& session, Loading loading, Completion completion) {
    // Runs before the online check, so the caller sees the loading step even when the answer
    // follows immediately.
    if (loading) loading();
    if (!session) return;
    if (session->isOnline()) {
        if (completion) completion(true, "已登录");
        return;
    }
    session->loginInWithName(session->currentAccountText());
    // An empty completion is not passed on, so it does not replace a block set earlier.
    if (completion) session->setLoginCompletionBlock(std::move(completion));
}

}  // namespace kvr
