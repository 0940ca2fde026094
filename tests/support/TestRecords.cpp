/*
 * Binds Beat's members to the field names used in record data.
 */
#include "tests/support/TestRecords.h"

namespace mw::test {

MW_DEFINE_RECORD(Beat) {
    t.Field("lines", &Beat::lines);
    t.Field("next", &Beat::next);
    t.Field("mood", &Beat::mood);
    t.Field("reward", &Beat::reward);
}

}  // namespace mw::test
