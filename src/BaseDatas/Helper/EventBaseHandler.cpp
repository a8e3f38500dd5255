#include "BaseDatas/Helper/EventBaseHandler.h"

namespace kvr {

bool EventBaseHandler::Handler() {
    throw EventHandlerNotImplemented("Not_Implement_Handler_Method", "SubClass must to be implement Handler method.");
}

void EventBaseHandler::Repository() {
    throw EventHandlerNotImplemented("Not_Implement_Repository_Method",
                                     "SubClass must to be implement Repository method.");
}

bool EventBaseHandler::Execute() {
    if (!Handler()) return false;
    Repository();
    return true;
}

}  // namespace kvr
