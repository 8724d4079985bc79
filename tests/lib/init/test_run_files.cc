// The record of the files a run writes (init/run_files.h), on the paths
// that let a writer go on: a measurement may write files of other names, a
// product the run has read back may be written anew by a later
// measurement, a conversion in place may replace an earlier measurement's
// product, and forgetting the notes frees every name. The refusals end the
// job; the runs of tests/mainprogs/inputs/files_written_once.expect and
// file_clobber.expect show them.
#include <gtest/gtest.h>

#include <string>

#include "core/measurement_context.h"
#include "init/run_files.h"

using namespace Veltra;

namespace {

class RunFiles : public ::testing::Test {
 protected:
  void SetUp() override { forgetFilesRead(); }
  void TearDown() override { forgetFilesRead(); }
};

// Each scope is the next measurement of the run.
void inMeasurement(const std::string& key, void (*work)()) {
  const MeasurementInProgress running(key);
  work();
}

}  // namespace

TEST(MeasurementContext, EachScopeIsTheNextMeasurement) {
  EXPECT_EQ(currentMeasurement().ordinal, 0);
  EXPECT_TRUE(currentMeasurement().key.empty());
  int first = 0;
  {
    const MeasurementInProgress running("QQQ");
    first = currentMeasurement().ordinal;
    EXPECT_EQ(currentMeasurement().key, "QQQ");
    EXPECT_EQ(describeMeasurement(currentMeasurement()),
              "measurement " + std::to_string(first) + " (QQQ)");
  }
  EXPECT_EQ(currentMeasurement().ordinal, 0);
  const MeasurementInProgress running("QQQ");
  EXPECT_EQ(currentMeasurement().ordinal, first + 1);
}

// A measurement's files of other names go on (its refusal of one name for
// two of its files ends the job: files_written_once.expect shows it); a
// file checked outside every measurement may be checked again.
TEST_F(RunFiles, OneMeasurementMayWriteFilesOfOtherNames) {
  inMeasurement("BUILDING_BLOCKS", [] {
    checkFileToWrite("BuildingBlocks", "run_files_bb.txt");
    checkFileToWrite("BuildingBlocks", "run_files_bb_q+0+0+0.dat");
  });
  checkFileToWrite("W", "run_files_outside.dat");
  checkFileToWrite("W", "run_files_outside.dat");
  SUCCEED();
}

TEST_F(RunFiles, AProductReadBackMayBeWrittenAgain) {
  inMeasurement("VORN_WRITE_NAMED_OBJECT", [] { checkFileToWrite("W", "run_files_g.lime"); });
  inMeasurement("VORN_READ_NAMED_OBJECT",
                [] { noteFileRead("run_files_g.lime", "a file this run has read"); });
  inMeasurement("VORN_WRITE_NAMED_OBJECT", [] { checkFileToWrite("W", "run_files_g.lime"); });
  // Written anew, it is the newest writer's product; read back once more,
  // a third writer may replace it too.
  inMeasurement("VORN_READ_NAMED_OBJECT",
                [] { noteFileRead("run_files_g.lime", "a file this run has read"); });
  inMeasurement("QQBAR", [] { checkFileToWrite("QQBAR", "run_files_g.lime"); });
  SUCCEED();
}

TEST_F(RunFiles, AConversionInPlaceMayReplaceAnEarlierProduct) {
  inMeasurement("VORN_WRITE_NAMED_OBJECT", [] { checkFileToWrite("W", "run_files_p.lime"); });
  inMeasurement("QPROPVORN", [] { checkFileToRewrite("QPROPVORN", "run_files_p.lime"); });
  // A conversion in place of a file that is no product of the run.
  inMeasurement("QPROPVORN", [] { checkFileToRewrite("QPROPVORN", "run_files_q.lime"); });
  SUCCEED();
}

TEST_F(RunFiles, ForgettingFreesEveryName) {
  inMeasurement("QQQ", [] { checkFileToWrite("QQQ", "run_files_b.lime"); });
  forgetFilesRead();
  inMeasurement("QQBAR", [] { checkFileToWrite("QQBAR", "run_files_b.lime"); });
  SUCCEED();
}
