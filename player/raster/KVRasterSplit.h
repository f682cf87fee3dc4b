// Cutting a run of weighted items into consecutive parts of about equal weight.
#pragma once

#include <cstdint>
#include <vector>

// bounds[0] is `first`, bounds[parts] is `end`, and part p runs from bounds[p] to bounds[p + 1]:
// it begins after the first item at which the weight so far reaches p / parts of `total`.
template <class Index, class WeightOf>
void SplitByWeight(Index first, Index end, int parts, int64_t total, WeightOf weightOf, std::vector<Index>& bounds)
{
    bounds.assign(static_cast<size_t>(parts) + 1, end);
    bounds[0] = first;
    int64_t done = 0;
    int part = 1;
    for (Index i = first; i < end && part < parts; ++i) {
        done += weightOf(i);
        while (part < parts && done * parts >= total * part)
            bounds[static_cast<size_t>(part++)] = i + 1;
    }
}
