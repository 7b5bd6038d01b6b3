#pragma once

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "engine/math/Random.h"

namespace sv {

/// The base of every weighted entry: a weight edited from 0 to 1; the entries of a list are meant to sum to 1.
struct ProbabilityArrayElement {
    float probability = 0.0f;
};

/// Weighted picks over lists of entries. The value of an entry is read through an accessor.
class ProbabilityUtil {
public:
    template <class F>
    struct ProbabilityArrayElementField {
        F value{};
        bool isDefault = true;

        static ProbabilityArrayElementField Value(F v) { return {v, false}; }
        static ProbabilityArrayElementField Default() { return {F{}, true}; }
        using CompareDelegate = std::function<int(F, F)>;
    };

    /// A weighted draw of an entry's value: r in [0, 1]; the first entry whose running sum reaches r (the test is
    /// "less than or equal", so r = 0 picks the first entry even at weight 0); Default() when none does.
    template <class T, class Get>
    static auto GetRandomElementField(const std::vector<T>& list, Get get) {
        using F = decltype(get(list.front()));
        return PickField<F>(list, get, Random::Value());
    }
    template <class F, class T, class Get>
    static ProbabilityArrayElementField<F> PickField(const std::vector<T>& list, Get get, float r) {
        float sum = 0.0f;
        for (const T& entry : list) {
            sum += entry.probability;
            if (r <= sum) return ProbabilityArrayElementField<F>::Value(get(entry));
        }
        return ProbabilityArrayElementField<F>::Default();
    }

    /// A weighted draw of an entry itself; the last entry when none is reached; null for an empty list.
    template <class T>
    static const T* GetRandomElement(const std::vector<T>& list) {
        if (list.empty()) return nullptr;
        float r = Random::Value();
        float sum = 0.0f;
        for (const T& entry : list) {
            sum += entry.probability;
            if (r <= sum) return &entry;
        }
        return &list.back();
    }

    /// The smallest value by `compare`; ties keep the earlier entry; weights are not looked at.
    template <class T, class Get, class F = std::invoke_result_t<Get, const T&>>
    static ProbabilityArrayElementField<F> GetMinimumElementField(const std::vector<T>& list, Get get,
                                                                  const std::function<int(F, F)>& compare) {
        auto best = ProbabilityArrayElementField<F>::Default();
        for (const T& entry : list) {
            F v = get(entry);
            if (best.isDefault || compare(v, best.value) < 0) best = ProbabilityArrayElementField<F>::Value(v);
        }
        return best;
    }

    /// The sum of the weights in list order, in single precision.
    template <class T>
    static float GetTotalProbability(const std::vector<T>& list) {
        float sum = 0.0f;
        for (const T& entry : list) sum += entry.probability;
        return sum;
    }

    template <class T>
    static bool ProbabilitiesAreComplete(const std::vector<T>& list) {
        float total = GetTotalProbability(list);
        float tolerance =
            std::max(1e-6f * std::max(std::fabs(total), 1.0f), 8.0f * std::numeric_limits<float>::denorm_min());
        return std::fabs(total - 1.0f) < tolerance;
    }
};

}  // namespace sv
