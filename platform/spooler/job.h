// One print job written as a PDF file, and the job log.
//
// The file is written into a temporary file beside its target, which appears at the first
// page; the finished job is flushed to disk and renamed onto its target. An abort or a failed
// write removes the temporary file, so a file under a job's name is always a whole job.
#pragma once
#include <cairo.h>

#include <string>

#include "pm/spl.h"

namespace pm::spool {

// A finished frame: the page raster (top row first, 0x00RRGGBB) and where it lies on the form.
struct Page {
  const uint32_t* pels = nullptr;
  LONG width = 0, height = 0;
  HCINFO form{};
  LONG dpi = 300;
  bool mono = false;
};

struct JobRequest {
  std::string queue;
  std::string jobName;        // as the application named it
  std::string portDirectory;  // a queued job goes here, as <job name>-<job id>.pdf
  std::string directFile;     // a direct job to a file goes here instead
  ULONG copies = 1;
};

class Job {
 public:
  explicit Job(const JobRequest& request);  // logs the job as open
  ~Job();                                   // a job neither finished nor aborted is aborted
  Job(const Job&) = delete;
  Job& operator=(const Job&) = delete;

  // Writes the page once for each copy; FALSE once a write has failed.
  bool AddPage(const Page& page);
  // Writes the file onto its target and answers the job id; with ok FALSE, or when that
  // fails, the job is logged as failed and nothing is left.
  bool Finish(bool ok, USHORT* id);
  void Abort();

 private:
  bool Open(const Page& first);
  void Discard();
  static cairo_status_t Write(void* self, const unsigned char* data, unsigned int length);

  JobRequest mRequest;
  size_t mLogIndex = 0;
  ULONG mPages = 0;
  bool mDone = false;
  bool mFailed = false;
  ULONG mFile = 0;            // HFILE of the temporary file
  std::string mTemp;          // its name
  cairo_surface_t* mPdf = nullptr;
};

// Job ids: 1 to 65535, then from 1 again.
USHORT NextJobId();

}  // namespace pm::spool
