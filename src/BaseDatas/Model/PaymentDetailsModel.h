/*
 * Holds what a payment view needs about one order: its courses, several prices and the remaining
 * time.
 */
#pragma once
// Payment details of one order; nothing is required.

#include <vector>

#include "BaseDatas/Model/BaseModel.h"
#include "BaseDatas/Model/CourseInPaymentDetailsModel.h"

namespace kvr {

class PaymentDetailsModel : public BaseModel {
public:
    static std::shared_ptr<PaymentDetailsModel> create() { return std::make_shared<PaymentDetailsModel>(); }
    static const ModelSchema& schema();
    const ModelSchema& modelSchema() const override { return schema(); }

    KVR_PROPERTY(std::uint64_t, courseType, setCourseType);
    KVR_PROPERTY(std::vector<std::shared_ptr<CourseInPaymentDetailsModel>>, courses, setCourses);
    // The four prices are separate optional texts; none is computed from another here, so changing
    // one leaves the rest as they were.
    KVR_PROPERTY(OptText, payPrice, setPayPrice);
    KVR_PROPERTY(OptText, salePrice, setSalePrice);
    KVR_PROPERTY(OptText, payedPrice, setPayedPrice);
    KVR_PROPERTY(OptText, actualPrice, setActualPrice);
    KVR_PROPERTY(std::int64_t, type, setType);
    // A stored number that does not count down by itself.
    KVR_PROPERTY(std::int64_t, paySurplusTime, setPaySurplusTime);
};

}  // namespace kvr
