// The spooler inside the platform: queue definitions read from the profile, our driver's job
// properties, forms and their printable areas, and the job writer behind printer contexts.
//
// Strings are in the process code page, as the profile answers them; paths turn into UTF-8
// only where they reach the host.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "pm/spl.h"

namespace pm::spool {

// A form: its size and the unprintable margins, in mm.
struct Form {
  std::string name;
  LONG cx = 0, cy = 0;
  LONG left = 0, bottom = 0, right = 0, top = 0;
};

struct Queue {
  std::string name;
  std::string description;
  std::string printers;    // "dev1,dev2"
  std::string driverName;  // "DRIVER.DEVICE"
  std::string driver;      // before the first "."
  std::string device;      // after it
  bool color = true;
  std::vector<LONG> resolutions;  // dpi; the first is the default
  std::vector<Form> forms;
  size_t currentForm = 0;
  std::vector<std::pair<std::string, std::string>> deviceFonts;  // device face, screen face

  std::string FirstPrinter() const { return printers.substr(0, printers.find(',')); }
  bool HasPrinter(const std::string& device) const;
};

struct PrintDevice {
  std::string name;
  std::string port;  // as the profile has it
};

struct Config {
  std::vector<Queue> queues;
  std::vector<PrintDevice> devices;
  const Queue* FindQueue(const std::string& name) const;
  const PrintDevice* FindDevice(const std::string& name) const;
  // The queue a print device prints for (its first), or null.
  const Queue* QueueOfPrinter(const std::string& device) const;
};

// The queues and print devices of the profile; entries that do not read are left out.
Config LoadConfig();
// The longest side of a page raster, in pels.
constexpr int64_t kMaxPagePels = 20000;
// One queue definition (the value of its key): FALSE when it does not read.
bool ParseQueue(const std::string& name, const std::string& value, Queue* out);
// A port as a directory: relative ports lie in the spool data directory.
std::string PortDirectory(const std::string& port);
// $XDG_DATA_HOME/pm/spool, else $HOME/.local/share/pm/spool (UTF-8).
std::string SpoolDataDirectory();

// ---- Job properties ---------------------------------------------------------------------------

struct JobProps {
  uint32_t form = 0;
  uint32_t orientation = DRIVDATA_PORTRAIT;
  uint32_t dpi = 300;
  uint32_t color = 1;
  bool operator==(const JobProps&) const = default;
};

JobProps DefaultProps(const Queue& q);
// Writes DRIVDATA_SIZE bytes.
void WriteDrivData(const Queue& q, const JobProps& p, BYTE* out);
// Reads driver data (never past its cb, which is read first): FALSE when it is not this
// queue's device's or a value is out of range.
bool ReadDrivData(const Queue& q, const BYTE* data, JobProps* out);
// Checks values against the queue.
bool PropsValid(const Queue& q, const JobProps& p);
// The job-properties dialog of a queue, modal: DEV_OK with *p edited, DPDM_NONE when it was
// cancelled (*p unchanged), DPDM_ERROR when it cannot be shown.
LONG RunJobPropsDialog(HAB hab, const Queue& q, JobProps* p);

// The form i as the job properties place it (landscape swaps width and height).
HCINFO FormInfo(const Queue& q, const JobProps& p, size_t i);
// Pels per metre of a resolution in dpi (300 -> 11811).
LONG PelsPerMetre(LONG dpi);

// ---- Printer contexts (printdc.cpp) -------------------------------------------------------------

// Registers the printer context factories with the graphics engine (once).
void RegisterPrinterContexts();

// Makes a job file name from an application's job name: no separators, "..", control
// characters or leading dots, at most kMaxJobName bytes; never empty.
constexpr size_t kMaxJobName = 64;
std::string SanitiseJobName(const std::string& name);

}  // namespace pm::spool
