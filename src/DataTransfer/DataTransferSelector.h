#pragma once
// Joins a board's send side to a session, and replays a recorded command envelope
// through the live dispatcher (with no sender: recorded data is trusted).

#include <memory>

#include <nlohmann/json_fwd.hpp>

namespace kvr {

class LessonCommandSession;
class SendOperator;

struct DataTransferSelector {
    static void doodelMainViewSelectDataTransferDelegate(const std::shared_ptr<SendOperator>& sender,
                                                         const std::shared_ptr<LessonCommandSession>& session);
    // Through the shared session's dispatcher.
    static void restoreDoodleViewWithData(const nlohmann::json& envelope);
};

}  // namespace kvr
