#pragma once
// Base of the edition's table-access classes: class operations only.

#include "BaseDatas/Adapter/DataAdapter.h"
#include "BaseDatas/Model/ModelSchema.h"

namespace kvr {

class BaseModelDao : public DataAdapter {
public:
    // Removes every row of the class's table in the class's database.
    static void cleanTableData(const ModelSchema& modelClass);
    template <class T>
    static void cleanTableData() {
        cleanTableData(T::schema());
    }
};

}  // namespace kvr
