/*
 * Keeps the one backend pointer that Set writes and Get reads; while it is null, Get answers with
 * a fallback built on first use.
 */
#include "platform/services/ReviewService.h"

#include "platform/services/LocalReviewService.h"

namespace mw {
namespace {
ReviewService* g_backend = nullptr;
}  // namespace

ReviewService& ReviewService::Get() {
    static LocalReviewService fallback;
    return g_backend ? *g_backend : fallback;
}

void ReviewService::Set(ReviewService* backend) { g_backend = backend; }

}  // namespace mw
