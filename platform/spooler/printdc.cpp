// Printer device contexts: OD_QUEUED and OD_DIRECT contexts that run jobs, and OD_INFO
// contexts that measure. A job's frames are page rasters drawn by the graphics engine; each
// finished frame goes to the job's PDF writer at once, so a job holds one raster at a time.
//
// Threads: the record of a context is found under a lock; a context and its job are used by
// one thread at a time, as its PS is, so several jobs run on several threads at once.
#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <mutex>
#include <unordered_map>

#include "gpi/ps.h"
#include "spooler/job.h"
#include "spooler/spooler.h"

namespace pm::spool {
namespace {

struct PrinterContext {
  LONG type = 0;
  Queue queue;
  JobProps props;
  HCINFO form{};
  std::string target;   // a direct job to a file: its path; else empty (the queue's port)
  std::string comment;  // the job name DEVOPENSTRUC gave
  ULONG copies = 1;
  std::unique_ptr<Job> job;
  std::vector<uint32_t> raster;
};

std::mutex gContextLock;
std::unordered_map<HDC, std::shared_ptr<PrinterContext>>& Contexts() {
  static auto* map = new std::unordered_map<HDC, std::shared_ptr<PrinterContext>>;
  return *map;
}

std::shared_ptr<PrinterContext> FindContext(HDC hdc) {
  std::lock_guard<std::mutex> lock(gContextLock);
  auto it = Contexts().find(hdc);
  return it == Contexts().end() ? nullptr : it->second;
}

// "COP=n" among blank-separated queue processor parameters; 1 when absent or unreadable.
ULONG CopiesOf(PCSZ params) {
  if (!params) return 1;
  std::string s(params);
  for (size_t pos = 0; pos < s.size();) {
    size_t end = s.find(' ', pos);
    std::string item = s.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
    if (item.size() > 4 && item.size() <= 7 && item.compare(0, 4, "COP=") == 0) {
      ULONG n = 0;
      bool ok = true;
      for (size_t i = 4; i < item.size(); ++i) {
        if (item[i] < '0' || item[i] > '9') ok = false;
        else n = n * 10 + static_cast<ULONG>(item[i] - '0');
      }
      if (ok && n >= 1 && n <= 999) return n;
    }
    if (end == std::string::npos) break;
    pos = end + 1;
  }
  return 1;
}

// The device name in driver data, read only after its length word says the record is ours.
bool DeviceOfDrivData(const BYTE* data, std::string* device) {
  uint32_t cb = uint32_t{data[0]} | uint32_t{data[1]} << 8 | uint32_t{data[2]} << 16 |
                uint32_t{data[3]} << 24;
  if (cb != DRIVDATA_SIZE) return false;
  const char* name = reinterpret_cast<const char*>(data + 8);
  *device = std::string(name, strnlen(name, 31));
  return true;
}

HDC OpenPrinterContext(HAB hab, LONG type, PCSZ, LONG count, PDEVOPENDATA data, HDC) {
  if (!data || count < 1) return 0;  // not a printer's: an info context falls back
  auto* dop = reinterpret_cast<const DEVOPENSTRUC*>(data);
  PCSZ logAddress = dop->pszLogAddress;
  PCSZ driverName = count > 1 ? dop->pszDriverName : nullptr;
  const BYTE* drivData = count > 2 ? reinterpret_cast<const BYTE*>(dop->pdriv) : nullptr;
  PCSZ comment = count > 4 ? dop->pszComment : nullptr;
  PCSZ params = count > 6 ? dop->pszQueueProcParams : nullptr;

  Config config = LoadConfig();
  const Queue* q = logAddress && *logAddress ? config.FindQueue(logAddress) : nullptr;
  std::string target;
  if (!q) {
    if (type == OD_QUEUED) return kDcRefused;
    // A file (direct) or an information context of a driver and device.
    std::string device;
    if (drivData && !DeviceOfDrivData(drivData, &device)) return kDcRefused;
    for (const Queue& each : config.queues) {
      if (driverName && *driverName && each.driver != driverName) continue;
      if (drivData && each.device != device) continue;
      if (!driverName && !drivData) break;
      q = &each;
      break;
    }
    if (!q) return type == OD_INFO && !(driverName && *driverName) ? 0 : kDcRefused;
    if (type == OD_DIRECT) {
      if (!logAddress || !*logAddress) return kDcRefused;
      target = logAddress;
    }
  }
  if (driverName && *driverName && q->driver != driverName) return kDcRefused;
  auto ctx = std::make_shared<PrinterContext>();
  ctx->type = type;
  ctx->queue = *q;
  ctx->props = DefaultProps(*q);
  if (drivData && !ReadDrivData(*q, drivData, &ctx->props)) return kDcRefused;
  ctx->form = FormInfo(*q, ctx->props, ctx->props.form);
  ctx->target = target;
  ctx->comment = comment ? comment : "";
  ctx->copies = CopiesOf(params);

  auto dc = std::make_unique<DeviceContext>();
  dc->hab = hab;
  dc->type = type;
  dc->kind = type == OD_INFO ? DcKind::Info : DcKind::Printer;
  dc->resX = dc->resY = PelsPerMetre(static_cast<LONG>(ctx->props.dpi));
  dc->fontResX = dc->fontResY = static_cast<LONG>(ctx->props.dpi);
  bool color = ctx->props.color != 0;
  dc->colors = color ? 16777216 : 2;
  dc->planes = 1;
  dc->bitCount = color ? 24 : 1;
  dc->width = ctx->form.xPels;
  dc->height = ctx->form.yPels;
  dc->deviceFonts = q->deviceFonts;
  dc->onClose = [](DeviceContext& d) -> HMF {
    std::shared_ptr<PrinterContext> c;
    {
      std::lock_guard<std::mutex> lock(gContextLock);
      auto it = Contexts().find(d.handle);
      if (it != Contexts().end()) {
        c = it->second;
        Contexts().erase(it);
      }
    }
    if (c && c->job) c->job->Abort();  // a job never ended is discarded
    return DEV_OK;
  };
  HDC h = CreateDeviceContext(std::move(dc));
  std::lock_guard<std::mutex> lock(gContextLock);
  Contexts()[h] = std::move(ctx);
  return h;
}

// Points the context's PS at the current raster (or at nothing between jobs).
void Retarget(HDC hdc, PrinterContext& c) {
  DeviceContext* dc = LookupDC(hdc);
  if (!dc) return;
  if (c.raster.empty()) {
    dc->page = PelBuffer();
  } else {
    dc->page = {c.raster.data(), c.form.xPels, c.form.yPels, c.form.xPels * 4, false};
  }
  if (PresSpace* ps = LookupPS(dc->ps)) RetargetPS(ps);
}

// FALSE when there is no memory for the raster.
bool ClearRaster(PrinterContext& c) {
  try {
    c.raster.assign(static_cast<size_t>(c.form.xPels) * static_cast<size_t>(c.form.yPels), 0xFFFFFF);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

Page PageOf(const PrinterContext& c) {
  Page p;
  p.pels = c.raster.data();
  p.width = c.form.xPels;
  p.height = c.form.yPels;
  p.form = c.form;
  p.dpi = static_cast<LONG>(c.props.dpi);
  p.mono = c.props.color == 0;
  return p;
}

void EndJobRaster(HDC hdc, PrinterContext& c) {
  c.job.reset();
  c.raster.clear();
  c.raster.shrink_to_fit();
  Retarget(hdc, c);
}

LONG StartDoc(HDC hdc, PrinterContext& c, LONG inCount, const BYTE* in) {
  if (c.job) return DEVESC_ERROR;
  std::string name = c.comment;
  if (in && inCount > 0) name = std::string(reinterpret_cast<const char*>(in),
                                            strnlen(reinterpret_cast<const char*>(in),
                                                    static_cast<size_t>(inCount)));
  JobRequest request;
  request.queue = c.queue.name;
  request.jobName = name;
  request.copies = c.copies;
  request.directFile = c.target;
  request.portDirectory = PortDirectory([&] {
    Config config = LoadConfig();
    const PrintDevice* d = config.FindDevice(c.queue.FirstPrinter());
    return d ? d->port : c.queue.FirstPrinter();
  }());
  if (!ClearRaster(c)) return DEVESC_ERROR;
  c.job = std::make_unique<Job>(request);
  Retarget(hdc, c);
  return DEV_OK;
}

}  // namespace

void RegisterPrinterContexts() {
  static std::once_flag once;
  std::call_once(once, [] {
    SetDcFactory(OD_QUEUED, OpenPrinterContext);
    SetDcFactory(OD_DIRECT, OpenPrinterContext);
    SetDcFactory(OD_INFO, OpenPrinterContext);
  });
}

namespace {
// The factories are in place before anything can open a context.
[[maybe_unused]] const bool kRegistered = (RegisterPrinterContexts(), true);
}  // namespace

}  // namespace pm::spool

using namespace pm;
using namespace pm::spool;

extern "C" {

LONG APIENTRY DevQueryHardcopyCaps(HDC hdc, LONG lStartForm, LONG lCount, PHCINFO phcInfo) {
  std::shared_ptr<PrinterContext> c = FindContext(hdc);
  if (!c || lStartForm < 0 || lCount < 0 || (lCount > 0 && !phcInfo)) return DQHC_ERROR;
  LONG forms = static_cast<LONG>(c->queue.forms.size());
  if (lCount == 0) return forms;
  LONG filled = 0;
  for (LONG i = lStartForm; i < forms && filled < lCount; ++i, ++filled)
    phcInfo[filled] = FormInfo(c->queue, c->props, static_cast<size_t>(i));
  return filled;
}

LONG APIENTRY DevEscape(HDC hdc, LONG lCode, LONG lInCount, PBYTE pbInData, PLONG plOutCount,
                        PBYTE pbOutData) {
  if (!LookupDC(hdc)) return DEVESC_ERROR;
  std::shared_ptr<PrinterContext> c = FindContext(hdc);
  if (!c || c->type == OD_INFO) return DEVESC_NOTIMPLEMENTED;
  switch (lCode) {
    case DEVESC_QUERYESCSUPPORT: {
      if (!pbInData || lInCount < 4) return DEVESC_ERROR;
      LONG code = static_cast<LONG>(uint32_t{pbInData[0]} | uint32_t{pbInData[1]} << 8 |
                                    uint32_t{pbInData[2]} << 16 | uint32_t{pbInData[3]} << 24);
      bool known = code == DEVESC_QUERYESCSUPPORT || code == DEVESC_STARTDOC ||
                   code == DEVESC_ENDDOC || code == DEVESC_ABORTDOC || code == DEVESC_NEWFRAME;
      return known ? DEV_OK : DEVESC_NOTIMPLEMENTED;
    }
    case DEVESC_STARTDOC:
      return StartDoc(hdc, *c, lInCount, pbInData);
    case DEVESC_NEWFRAME: {
      if (!c->job) return DEVESC_ERROR;
      bool ok = c->job->AddPage(PageOf(*c));
      ok = ClearRaster(*c) && ok;
      return ok ? DEV_OK : DEVESC_ERROR;
    }
    case DEVESC_ENDDOC: {
      if (!c->job) return DEVESC_ERROR;
      bool ok = c->job->AddPage(PageOf(*c));
      USHORT id = 0;
      ok = c->job->Finish(ok, &id) && ok;
      EndJobRaster(hdc, *c);
      if (!ok) return DEVESC_ERROR;
      if (pbOutData && plOutCount && *plOutCount >= 2) {
        pbOutData[0] = static_cast<BYTE>(id);
        pbOutData[1] = static_cast<BYTE>(id >> 8);
        *plOutCount = 2;
      }
      return DEV_OK;
    }
    case DEVESC_ABORTDOC:
      if (!c->job) return DEVESC_ERROR;
      c->job->Abort();
      EndJobRaster(hdc, *c);
      return DEV_OK;
    default:
      return DEVESC_NOTIMPLEMENTED;
  }
}

}  // extern "C"
