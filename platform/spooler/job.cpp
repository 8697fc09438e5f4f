// Jobs written through cairo's PDF surface, and the job log the test API reads.
#include "spooler/job.h"

#include "spooler/cairo_api.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <deque>
#include <mutex>
#include <vector>

#include "internal/codepage.h"
#include "pm/dos.h"
#include "pm/testing.h"
#include "spooler/spooler.h"

namespace pm::spool {
namespace {

// cairo's functions; only called once Cairo() answered them (a job is opened only then).
const CairoApi& C() { return *Cairo(); }

struct LogEntry {
  PMSPOOLJOB rec{};
};

// Shared by the jobs and the test functions; the lock guards the other three members. Indexes
// count from the first job of the process, so they stay the same when old entries are dropped from
// the front.
struct JobLog {
  std::mutex lock;
  std::deque<LogEntry> entries;
  ULONG first = 0;  // log index of entries.front()
  std::string pngFolder;
};

constexpr size_t kLogKept = 1024;

// Allocated and never freed, so a job destroyed late in process exit still finds a log to write
// to.
JobLog& Log() {
  static auto* log = new JobLog;
  return *log;
}

void CopyText(char* out, size_t size, const std::string& s) {
  size_t n = std::min(s.size(), size - 1);
  std::memcpy(out, s.data(), n);
  out[n] = 0;
}

// Runs f on one record under the log's lock. An entry already dropped is skipped silently; f must
// not call a function that takes the same lock, since the mutex is not recursive.
template <typename F>
void Update(size_t index, F f) {
  JobLog& log = Log();
  std::lock_guard<std::mutex> g(log.lock);
  if (index < log.first || index - log.first >= log.entries.size()) return;
  f(log.entries[index - log.first].rec);
}

std::string PngFolder() {
  JobLog& log = Log();
  std::lock_guard<std::mutex> g(log.lock);
  return log.pngFolder;
}

// mkdir -p of a host path.
void MakeDirectories(const std::string& host) {
  for (size_t pos = 1; pos <= host.size(); ++pos) {
    if (pos == host.size() || host[pos] == '/') mkdir(host.substr(0, pos).c_str(), 0777);
  }
}

// Puts the directory entry itself on disk: syncing the file's data does not by itself save its new
// name.
void SyncDirectory(const std::string& host) {
  int fd = open(host.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

std::string DirectoryOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Brightness from 0 to 255, as the weights add up to 100; pure red gives 255 * 30 / 100 = 76,
// which the threshold of 128 turns black.
uint32_t Luma(uint32_t v) {
  return (((v >> 16) & 0xFF) * 30 + ((v >> 8) & 0xFF) * 59 + (v & 0xFF) * 11) / 100;
}

// A mono page as a 1-bit mask: set bits are black.
cairo_surface_t* MonoMask(const Page& p) {
  cairo_surface_t* s = C().cairo_image_surface_create(CAIRO_FORMAT_A1, p.width, p.height);
  if (C().cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) return s;
  C().cairo_surface_flush(s);
  unsigned char* data = C().cairo_image_surface_get_data(s);
  int stride = C().cairo_image_surface_get_stride(s);
  for (LONG y = 0; y < p.height; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
    std::memset(row, 0, static_cast<size_t>(stride));
    const uint32_t* src = p.pels + static_cast<size_t>(y) * static_cast<size_t>(p.width);
    // A row is an array of 32-bit words with the leftmost pel in the lowest bit: pel 35 sets bit 3
    // of word 1.
    for (LONG x = 0; x < p.width; ++x)
      if (Luma(src[x]) < 128) row[x >> 5] |= uint32_t{1} << (x & 31);
  }
  C().cairo_surface_mark_dirty(s);
  return s;
}

void WritePagePng(const Page& p, const std::string& folder, size_t job, ULONG page) {
  if (!Cairo()) return;
  std::vector<uint32_t> mono;
  const uint32_t* pels = p.pels;
  if (p.mono) {
    mono.resize(static_cast<size_t>(p.width) * static_cast<size_t>(p.height));
    for (size_t i = 0; i < mono.size(); ++i) mono[i] = Luma(p.pels[i]) < 128 ? 0 : 0xFFFFFF;
    pels = mono.data();
  }
  cairo_surface_t* img = C().cairo_image_surface_create_for_data(
      reinterpret_cast<unsigned char*>(const_cast<uint32_t*>(pels)), CAIRO_FORMAT_RGB24, p.width,
      p.height, p.width * 4);
  std::string path = CpToUtf8(folder) + "/job" + std::to_string(job) + "-page" +
                     std::to_string(page) + ".png";
  C().cairo_surface_write_to_png(img, path.c_str());
  C().cairo_surface_destroy(img);
}

std::atomic<uint32_t> gJobId{0};

}  // namespace

// Ids run from 1 to 65535 and then start again at 1, since 0 is skipped; a long run can therefore
// repeat one.
USHORT NextJobId() {
  for (;;) {
    uint32_t v = (gJobId.fetch_add(1) + 1) & 0xFFFF;
    if (v) return static_cast<USHORT>(v);
  }
}

Job::Job(const JobRequest& request) : mRequest(request) {
  JobLog& log = Log();
  std::lock_guard<std::mutex> g(log.lock);
  LogEntry e;
  CopyText(e.rec.szQueue, sizeof e.rec.szQueue, request.queue);
  CopyText(e.rec.szJobName, sizeof e.rec.szJobName, request.jobName);
  e.rec.cCopies = request.copies;
  e.rec.usState = PMSJ_OPEN;
  log.entries.push_back(e);
  if (log.entries.size() > kLogKept) {
    log.entries.pop_front();
    ++log.first;
  }
  // Taken after the trimming: for the 1025th job first is 1 and 1024 entries remain, so the index
  // is 1024.
  mLogIndex = log.first + log.entries.size() - 1;
}

Job::~Job() {
  if (!mDone) Abort();
}

// Called by cairo with PDF bytes. It loops because DosWrite may take part of them, and treats zero
// bytes written as failure, which would otherwise loop for ever. mFailed stays set, so later calls
// write nothing.
cairo_status_t Job::Write(void* self, const unsigned char* data, unsigned int length) {
  auto* job = static_cast<Job*>(self);
  if (job->mFailed || !job->mFile) return CAIRO_STATUS_WRITE_ERROR;
  while (length > 0) {
    ULONG written = 0;
    if (DosWrite(job->mFile, data, length, &written) != NO_ERROR || written == 0) {
      job->mFailed = true;
      return CAIRO_STATUS_WRITE_ERROR;
    }
    data += written;
    length -= written;
  }
  return CAIRO_STATUS_SUCCESS;
}

bool Job::Open(const Page& first) {
  if (!Cairo()) return false;  // without cairo no PDF can be written
  std::string dir = mRequest.directFile.empty() ? mRequest.portDirectory : DirectoryOf(mRequest.directFile);
  std::string base = mRequest.directFile.empty() ? SanitiseJobName(mRequest.jobName)
                                              : BaseOf(mRequest.directFile);
  if (mRequest.directFile.empty()) MakeDirectories(CpToUtf8(dir));
  static std::atomic<uint32_t> serial{0};
  for (int attempt = 0; attempt < 16 && !mFile; ++attempt) {
    // The temporary file lies in the target's directory because rename and link work only within
    // one file system; process id and serial keep names apart between processes and jobs.
    std::string temp = dir + "/." + base + "-" + std::to_string(getpid()) + "-" +
                       std::to_string(serial.fetch_add(1)) + ".tmp";
    HFILE hf = 0;
    ULONG action = 0;
    APIRET rc = DosOpen(temp.c_str(), &hf, &action, 0, FILE_NORMAL,
                        OPEN_ACTION_FAIL_IF_EXISTS | OPEN_ACTION_CREATE_IF_NEW,
                        OPEN_ACCESS_WRITEONLY | OPEN_SHARE_DENYREADWRITE | OPEN_FLAGS_NOINHERIT,
                        nullptr);
    if (rc == ERROR_OPEN_FAILED || rc == ERROR_ALREADY_EXISTS) continue;
    if (rc != NO_ERROR) return false;
    mFile = hf;
    mTemp = temp;
  }
  if (!mFile) return false;
  double mm = 72.0 / 25.4;
  // cairo keeps this pointer, so the job must stay at its address while mPdf lives.
  mPdf = C().cairo_pdf_surface_create_for_stream(&Job::Write, this, first.form.cx * mm,
                                             first.form.cy * mm);
  return C().cairo_surface_status(mPdf) == CAIRO_STATUS_SUCCESS;
}

// The first page opens the file, so a job without pages leaves none behind. After a failure
// further pages are refused.
bool Job::AddPage(const Page& page) {
  if (mDone || mFailed) return false;
  if (!mPdf && !Open(page)) {
    mFailed = true;
    return false;
  }
  ++mPages;
  Update(mLogIndex, [&](PMSPOOLJOB& r) { r.cPages = mPages; });
  std::string folder = PngFolder();
  if (!folder.empty()) WritePagePng(page, folder, mLogIndex, mPages);

  const double mm = 72.0 / 25.4;
  cairo_surface_t* img = page.mono
      ? MonoMask(page)
      : C().cairo_image_surface_create_for_data(
            reinterpret_cast<unsigned char*>(const_cast<uint32_t*>(page.pels)),
            CAIRO_FORMAT_RGB24, page.width, page.height, page.width * 4);
  cairo_pattern_t* pattern = C().cairo_pattern_create_for_surface(img);
  C().cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
  // Copies are not collated: two copies of pages 1 and 2 come out as 1, 1, 2, 2.
  for (ULONG copy = 0; copy < mRequest.copies; ++copy) {
    C().cairo_pdf_surface_set_size(mPdf, page.form.cx * mm, page.form.cy * mm);
    cairo_t* cr = C().cairo_create(mPdf);
    // yTopClip counts up from the bottom edge while cairo counts down from the top: a 297 mm sheet
    // with yTopClip 292 starts 5 mm down.
    C().cairo_translate(cr, page.form.xLeftClip * mm, (page.form.cy - page.form.yTopClip) * mm);
    C().cairo_scale(cr, 72.0 / page.dpi, 72.0 / page.dpi);
    if (page.mono) {
      // Black goes where mask bits are set and the rest stays unpainted.
      C().cairo_set_source_rgb(cr, 0, 0, 0);
      C().cairo_mask(cr, pattern);
    } else {
      C().cairo_set_source(cr, pattern);
      C().cairo_paint(cr);
    }
    C().cairo_show_page(cr);
    C().cairo_destroy(cr);
  }
  C().cairo_pattern_destroy(pattern);
  // The raster is the caller's and is drawn on again: nothing of it may stay with cairo.
  C().cairo_surface_finish(img);
  C().cairo_surface_destroy(img);
  if (C().cairo_surface_status(mPdf) != CAIRO_STATUS_SUCCESS) mFailed = true;
  return !mFailed;
}

// Undoes a job: the surface goes first, as destroying it may still call Write, then the file is
// closed and the temporary file deleted.
void Job::Discard() {
  mFailed = true;  // what cairo still writes goes nowhere
  if (mPdf) C().cairo_surface_destroy(mPdf);
  mPdf = nullptr;
  if (mFile) DosClose(mFile);
  mFile = 0;
  if (!mTemp.empty()) DosDelete(mTemp.c_str());
  mTemp.clear();
  mDone = true;
}

bool Job::Finish(bool ok, USHORT* id) {
  if (mDone) return false;
  if (ok && !mFailed && mPdf) {
    // Finishing sends the end of the PDF through Write, so the file must still be open; the status
    // is read before the surface is destroyed. Flushing and closing can fail too, and either
    // failure keeps the file from getting its final name.
    C().cairo_surface_finish(mPdf);
    if (C().cairo_surface_status(mPdf) != CAIRO_STATUS_SUCCESS) mFailed = true;
    C().cairo_surface_destroy(mPdf);
    mPdf = nullptr;
    if (!mFailed && DosResetBuffer(mFile) != NO_ERROR) mFailed = true;
    if (DosClose(mFile) != NO_ERROR) mFailed = true;
    mFile = 0;
  } else {
    mFailed = true;
  }
  std::string target;
  USHORT jobId = 0;
  if (!mFailed) {
    std::string temp = CpToUtf8(mTemp);
    if (!mRequest.directFile.empty()) {
      jobId = NextJobId();
      target = mRequest.directFile;
      if (rename(temp.c_str(), CpToUtf8(target).c_str()) != 0) mFailed = true;
    } else {
      // A name of its own: an existing file, of this run or an earlier one, is never replaced.
      mFailed = true;
      for (int attempt = 0; attempt < 64; ++attempt) {
        jobId = NextJobId();
        target = mRequest.portDirectory + "/" + SanitiseJobName(mRequest.jobName) + "-" +
                 std::to_string(jobId) + ".pdf";
        // link fails with EEXIST when the name is taken, where rename would replace the file; then
        // the next id is tried. Other errors end the loop at once.
        if (link(temp.c_str(), CpToUtf8(target).c_str()) == 0) {
          mFailed = false;
          break;
        }
        if (errno != EEXIST) break;
      }
      // Drops just the temporary name; after a successful link the data lives on under the target
      // name.
      unlink(temp.c_str());
    }
    if (!mFailed) SyncDirectory(CpToUtf8(DirectoryOf(target)));
  }
  if (mFailed) {
    Discard();
    Update(mLogIndex, [&](PMSPOOLJOB& r) { r.usState = PMSJ_FAILED; });
    return false;
  }
  mTemp.clear();
  Update(mLogIndex, [&](PMSPOOLJOB& r) {
    r.usState = PMSJ_PRINTED;
    r.idJob = jobId;
    CopyText(r.szFile, sizeof r.szFile, target);
  });
  mDone = true;
  if (id) *id = jobId;
  return true;
}

// Has no effect after Finish or an earlier Abort, so the logged outcome stands.
void Job::Abort() {
  if (mDone) return;
  Discard();
  Update(mLogIndex, [&](PMSPOOLJOB& r) { r.usState = PMSJ_ABORTED; });
}

}  // namespace pm::spool

using namespace pm::spool;

extern "C" {

// Counts dropped entries as well, so count - 1 is the index of the newest job.
ULONG PmTestSpoolJobCount(void) {
  JobLog& log = Log();
  std::lock_guard<std::mutex> g(log.lock);
  return log.first + static_cast<ULONG>(log.entries.size());
}

// FALSE also for an entry older than the last 1024.
BOOL PmTestSpoolJobQuery(ULONG index, PPMSPOOLJOB pJob) {
  JobLog& log = Log();
  std::lock_guard<std::mutex> g(log.lock);
  if (!pJob || index < log.first || index - log.first >= log.entries.size()) return FALSE;
  *pJob = log.entries[index - log.first].rec;
  return TRUE;
}

// Null or an empty folder turns the page pictures off, as AddPage tests for an empty name.
void PmTestSpoolPagePngs(PCSZ pszFolder) {
  JobLog& log = Log();
  std::lock_guard<std::mutex> g(log.lock);
  log.pngFolder = pszFolder ? pszFolder : "";
}

}  // extern "C"
