#pragma once
// What the response graph asks of the filters it shows, shared by its set-up, drawing and
// mouse sources: which items are crossovers, which show bandwidth handles, and the lock
// under which it reads and drags them while the worker thread scans the model.

#include <mutex>

#include "model/Filter.h"
#include "model/Globals.h"

namespace graph_items {

inline bool IsCrossover(const CFilter* f)
{
    return f->GetType() == CFilter::kHighPass || f->GetType() == CFilter::kLowPass;
}

inline bool IsParametricPeaking(const CFilter* f)
{
    return f->GetType() == CFilter::kPeaking && !f->IsGraphic();
}

using Lock = std::lock_guard<std::recursive_mutex>;

} // namespace graph_items
