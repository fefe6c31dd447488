// Reading the recording help engine from tests.
#ifndef KORTEST_ENGINE_HPP
#define KORTEST_ENGINE_HPP

#include "helpengine/journal.hpp"

#include <gtest/gtest.h>

#include <ostream>

namespace korhelp1 {
inline void PrintTo(const Call& call, std::ostream* out) { *out << describe(call); }
}  // namespace korhelp1

namespace kortest {

using korhelp1::Call;
using korhelp1::Text;

inline Call initLog(unsigned long level) { return {"initLog", {level}, {}, nullptr}; }
inline Call destroyHelpInstance() { return {"destroyHelpInstance", {}, {}, nullptr}; }

// Every test starts with an empty journal and an engine without scripts.
class EngineTest : public testing::Test {
protected:
    void SetUp() override { korhelp1::reset(); }
    void TearDown() override { korhelp1::reset(); }
    static std::vector<Call> journal() { return korhelp1::journal(); }
};

}  // namespace kortest

#endif
