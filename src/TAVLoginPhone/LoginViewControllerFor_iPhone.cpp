#include "TAVLoginPhone/LoginViewControllerFor_iPhone.h"

namespace kvr {

void LoginViewControllerFor_iPhone::autoLoginWithUserNamePassword(const std::string&, const std::string&) {}

void LoginViewControllerFor_iPhone::displayMessageAuthenticationLoginViewWithType(long) {}

}  // namespace kvr
