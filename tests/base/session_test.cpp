// Sessions: a program started by name with its arguments, never through a shell.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "pm/dos.h"
#include "test_support.h"

namespace {

// Starts base_session_helper as a child through DosStartSession and checks what reached it. Start
// fills the STARTDATA, waits for the child and hands back its result codes; the child writes its
// arguments and one environment value into a file, which ReadFile then loads. The file is complete
// when read because Start returns success only after the wait.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A refused start returns its code before any wait and leaves rc untouched. The inputs come by
// value because PgmInputs takes a writable pointer; the copy lives until the child has ended.
APIRET Start(const char* program, std::string inputs, PBYTE env, RESULTCODES* rc) {
  STARTDATA sd{};
  sd.Length = 60;
  sd.Related = SSF_RELATED_CHILD;
  sd.FgBg = SSF_FGBG_FORE;
  sd.PgmName = const_cast<PSZ>(program);
  sd.PgmInputs = reinterpret_cast<PBYTE>(inputs.data());
  sd.Environment = env;
  ULONG session = 0;
  PID pid = 0, ended = 0;
  APIRET r = DosStartSession(&sd, &session, &pid);
  if (r != NO_ERROR) return r;
  EXPECT_NE(pid, 0u);
  EXPECT_EQ(DosWaitChild(DCWA_PROCESS, DCWW_WAIT, rc, &ended, pid), NO_ERROR);
  EXPECT_EQ(ended, pid);
  return r;
}

TEST(Session, ArgumentsPassVerbatimWithoutAShell) {
  std::string out = qxtest::OutputDir() + "/session_args.txt";
  std::remove(out.c_str());
  // Shell syntax in the arguments stays text; quotes group, a doubled quote inside is a quote.
  std::string inputs = out + " plain \"two words; rm -rf x\" $(id) `id` \"say \"\"hi\"\"\"";
  RESULTCODES rc{};
  // The block is a run of null-terminated strings closed by an empty one, hence the extra nulls.
  char env[] = "QX_SESSION_VALUE=from the parent\0\0";
  ASSERT_EQ(Start("base_session_helper", inputs, reinterpret_cast<PBYTE>(env), &rc), NO_ERROR);
  EXPECT_EQ(rc.codeTerminate, ULONG(TC_EXIT));
  // The helper returns argc - 2: the output path is not counted, which leaves five arguments.
  EXPECT_EQ(rc.codeResult, 5u);
  EXPECT_EQ(ReadFile(out),
            "plain\ntwo words; rm -rf x\n$(id)\n`id`\nsay \"hi\"\nenv=from the parent\n");

  // Without an environment block the program inherits this one; ".EXE" is tolerated.
  setenv("QX_SESSION_VALUE", "inherited", 1);
  ASSERT_EQ(Start("BASE_SESSION_HELPER.EXE", out, nullptr, &rc), ERROR_FILE_NOT_FOUND);
  ASSERT_EQ(Start("base_session_helper.exe", out, nullptr, &rc), NO_ERROR);
  EXPECT_EQ(rc.codeResult, 0u);
  EXPECT_EQ(ReadFile(out), "env=inherited\n");
}

TEST(Session, FailuresAreReported) {
  RESULTCODES rc{};
  EXPECT_EQ(Start("no_such_program_here", "", nullptr, &rc), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(Start("/etc/passwd", "", nullptr, &rc), ERROR_FILE_NOT_FOUND);  // not executable
  STARTDATA sd{};
  sd.Length = 20;
  sd.PgmName = const_cast<PSZ>("base_session_helper");
  ULONG session;
  PID pid;
  EXPECT_EQ(DosStartSession(&sd, &session, &pid), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(DosStartSession(nullptr, &session, &pid), ERROR_INVALID_PARAMETER);
  // Start has already waited for each child it started, so none is left to wait for.
  EXPECT_EQ(DosWaitChild(DCWA_PROCESS, DCWW_NOWAIT, &rc, &pid, 0), ERROR_WAIT_NO_CHILDREN);
}

}  // namespace
