#pragma once
#include <algorithm>
#include <type_traits>
#include <vector>

namespace fc::Packages::LifetimeManagement {

struct Helper {
    // True when some present (non-null) element of array equals some element of obj.
    template <class T>
    static bool Contains(const std::vector<T>& array, const std::vector<T>& obj) {
        for (const T& item : array) {
            if constexpr (std::is_pointer_v<T>)
                if (item == nullptr) continue;
            if (std::find(obj.begin(), obj.end(), item) != obj.end()) return true;
        }
        return false;
    }
};

}  // namespace fc::Packages::LifetimeManagement
