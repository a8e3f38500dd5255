/*
 * Makes a session the delegate of a board's sender, skipping a null sender, and feeds envelopes to
 * the shared session, whichever session the board itself is joined to.
 */
#include "DataTransfer/DataTransferSelector.h"

#include "DataTransfer/LessonCommandSession.h"
#include "DataTransfer/SendOperator.h"

namespace kvr {

void DataTransferSelector::doodelMainViewSelectDataTransferDelegate(
    const std::shared_ptr<SendOperator>& sender, const std::shared_ptr<LessonCommandSession>& session) {
    if (sender) sender->setDelegate(session);
}

void DataTransferSelector::restoreDoodleViewWithData(const nlohmann::json& envelope) {
    LessonCommandSession::shareInstance()->doDetailActionWithMessageDic(envelope);
}

}  // namespace kvr
