#pragma once

#include <cstdint>
#include <string>

namespace hydro {

class TForm1;

inline constexpr const char* kRecoveryFileName = "unsaved-station.json";

// The question at the start when a copy is left: "Восстановить несохранённые
// данные станции от 17.12.2026 21:40?".
std::string RestoreQuestion(const std::string& when);

// The recovery copy of a station whose inputs are not saved: what the window
// holds as typed (the counts, the tables, the zones, the repair marks, the
// day's page), written a few seconds after a change to one file in the
// user's data folder, so that a crash or a power cut loses nothing typed. A
// clean close removes it, and so does a save (nothing is then unsaved); one
// left behind is offered back at the next start.
//
// The copy keeps the cells' texts, not their numbers: a half-typed "12,"
// comes back as it was, which a station file could not hold. A family in use
// comes back as the flows it gave.
class StationRecovery {
 public:
  StationRecovery(TForm1& form, std::string folder);

  const std::string& CopyPath() const { return path_; }

  // Run a few seconds after the user's changes: writes the copy when the
  // inputs changed since it was last written and are unsaved, removes it when
  // nothing is unsaved. A copy that cannot be written throws StoreFailure.
  void Keep();
  // At the start: a copy left behind is offered back ("Confirm"); Yes takes
  // it into the window as unsaved inputs, No removes it. A copy that cannot
  // be read is told ("Information") and removed.
  void OfferAtStart();
  // The window closed cleanly: the copy goes.
  void Remove();

 private:
  std::uint64_t InputsPrint() const;

  TForm1& form_;
  std::string path_;
  std::uint64_t written_ = 0;  // InputsPrint() of the copy on disk; 0: none
};

}  // namespace hydro
