// Inputs with which the fuzz targets found faults, kept as they were found (they also seed the
// fuzz targets, under fuzz/corpus): each must now pass the check it failed.
#include <gtest/gtest.h>

#include <string>

#include "headless/invariants.h"
#include "logs/log_writers.h"
#include "logs/text_log_reader.h"
#include "logs_support.h"

namespace {

std::string found(const std::string& target, const std::string& name) {
    std::ifstream in(std::string(BATTLENOTE_SOURCE_DIR) + "/fuzz/corpus/" + target + "/" + name,
                     std::ios::binary);
    EXPECT_TRUE(in.good()) << "missing input " << name;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(FoundFaults, ACommentOfACarriageReturnAloneWritesNoLine) {
    // Turn 1's comment line holds a CR and then a zero byte, where the text ends: the comment is
    // a CR alone. The text log wrote it as an empty line, which reads back as no comment, so the
    // log written from the log read back lost that line.
    const std::string bytes = found("text_log", "found-comment-of-a-lone-cr.txt");
    auto state = logs_test::empty_match();
    ASSERT_EQ(read_text_log(bytes, *state), LogReadResult::loaded);
    EXPECT_STREQ(state->turns[0].comment, "\r");
    start_loaded_match(*state);
    std::string log;
    write_text_log(*state, log);
    EXPECT_EQ(log.substr(log.size() - 4), "M2\r\n");
    EXPECT_EQ(text_log_fault(bytes), "");
}

}  // namespace
