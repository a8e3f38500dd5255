/*
 * Holds one order as plain properties and exposes the table that maps them to keys.
 * OrderDetalsModel derives from it, so a property added here is also carried by the order details.
 */
#pragma once
// One order of the student's order list; only the order id is required.

#include <vector>

#include "BaseDatas/Model/BaseModel.h"
#include "BaseDatas/Model/TeacherModel.h"

namespace kvr {

class OrderModel : public BaseModel {
public:
    static std::shared_ptr<OrderModel> create() { return std::make_shared<OrderModel>(); }
    static const ModelSchema& schema();
    // Virtual, so code that holds only a BaseModel gets the table of the object's real class.
    const ModelSchema& modelSchema() const override { return schema(); }

    KVR_PROPERTY(OptText, orderId, setOrderId);
    KVR_PROPERTY(OptText, courseId, setCourseId);
    KVR_PROPERTY(std::uint64_t, courseType, setCourseType);
    KVR_PROPERTY(OptText, title, setTitle);
    KVR_PROPERTY(OptDate, orderTime, setOrderTime);
    KVR_PROPERTY(OptDate, startTime, setStartTime);
    KVR_PROPERTY(OptDate, endTime, setEndTime);
    KVR_PROPERTY(std::vector<std::shared_ptr<TeacherModel>>, teachers, setTeachers);
    // Amounts are text here and in refundPrice, so no binary rounding touches them; convert them
    // before any arithmetic.
    KVR_PROPERTY(OptText, payPrice, setPayPrice);
    KVR_PROPERTY(OptDate, payTime, setPayTime);
    KVR_PROPERTY(OptText, payType, setPayType);
    KVR_PROPERTY(OptText, payMode, setPayMode);
    KVR_PROPERTY(OptText, payByCoins, setPayByCoins);
    // A plain number, which unlike the Opt fields cannot show that it was never set.
    KVR_PROPERTY(std::int64_t, type, setType);
    KVR_PROPERTY(OptText, refundPrice, setRefundPrice);
    KVR_PROPERTY(OptDate, refundTime, setRefundTime);
    KVR_PROPERTY(OptText, servicePhone, setServicePhone);
    KVR_PROPERTY(OptText, serviceTime, setServiceTime);
};

}  // namespace kvr
