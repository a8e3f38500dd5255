#pragma once
// The counter behind one row of the quiz answer chart.

#include <cstdint>
#include <memory>

namespace kvr {

class CourseExamChartModel {
public:
    static std::shared_ptr<CourseExamChartModel> initWithNumberAndTotal(std::uint64_t number, std::uint64_t total) {
        auto m = std::make_shared<CourseExamChartModel>();
        m->number_ = number;
        m->total_ = total;
        return m;
    }

    std::uint64_t number() const { return number_; }
    void setNumber(std::uint64_t number) { number_ = number; }
    std::uint64_t total() const { return total_; }
    void setTotal(std::uint64_t total) { total_ = total; }
    // 100 * number / total rounded half away from zero; 0 for no total.
    std::uint64_t getPercent() const;
    std::uint64_t percent() const { return getPercent(); }

private:
    std::uint64_t number_ = 0;
    std::uint64_t total_ = 0;
};

}  // namespace kvr
