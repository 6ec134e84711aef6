#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "compute/pass/backward_pass.h"
#include "compute/pass/level_search.h"

namespace hydro {

// The backward pass with its stage tables read once and searched by value.
// DistributeLoad searches each stage table row by row; a search by value gives
// the same row because a search takes the first row equal to the power. What
// the fast walk cannot settle by itself (a cell on the way that does not
// parse, a power that is no level, a missing table) is left to DistributeLoad.

// The backward pass with its tables read in advance. Distribute answers a
// power as DistributeLoad does, or says that it cannot.
class FastBackwardPass {
 public:
  // False when no level can be answered here (the backward pass would stop
  // at once, or reads something this walk does not hold). `shared`, when
  // given, keeps the searches read for other walks over the same tables.
  // `asNeeded` reads the tables only as far as the walks go (for a few
  // powers); the tables must then outlive the walk.
  bool Prepare(const BackwardPassSettings& settings, const BackwardPassTables& tables,
               LevelSearches* shared = nullptr, bool asNeeded = false);
  // The loads and flows of units 1 ... N into L and Q, and their flow sum.
  bool Distribute(double P, double* L, double* Q, double& flowSum) const;
  // Distribute for powers P[0 ... count): power i's loads and flows go to
  // L + i * N and Q + i * N, and done[i] says what Distribute would have
  // returned. The powers are walked together a stage at a time, so that each
  // stage table is swept once rather than visited once per power.
  void DistributeMany(const double* P, std::size_t count, double* L, double* Q, double* flowSum,
                      bool* done) const;

 private:
  friend class LevelTotals;  // walks many powers over what Prepare read

  double FlowAt(int u, int c) const { return flows_[Index(u, c)]; }
  bool FlowRead(int u, int c) const { return flowRead_[Index(u, c)]; }
  std::size_t Index(int u, int c) const {
    return static_cast<std::size_t>(u - 1) * M_ + static_cast<std::size_t>(c - 1);
  }
  bool Read(const BackwardPassSettings& settings, const BackwardPassTables& tables,
            LevelSearches* shared, bool asNeeded);
  std::pair<const int*, const int*> ColumnsAt(double load) const;
  bool FirstLoad(double P, double* L) const;
  bool UnitFlows(const double* L, double* Q) const;
  bool FlowOf(int u, double load, double& flow) const;
  bool UnitFlow(int u, double load, double& flow) const;
  void TabulateWholeLoads();

  int N_ = 0;
  std::size_t M_ = 0;
  std::vector<double> pmin_, pmax_;
  std::vector<std::shared_ptr<const LevelSearch>> searches_;  // by unit; entry N searches SG_2
  bool wholeWalk_ = false;           // every search Whole(): a walk's rests are whole
  std::vector<long double> points_;  // SG_1 row 0, columns 1 ... M
  std::vector<int> pointOrder_;      // columns by ascending power point
  // Each power point a double holds: its run [first, end) in pointOrder_.
  std::unordered_map<double, std::pair<std::size_t, std::size_t>> columnsOf_;
  // The runs of whole points below kWholePoints by the point; an empty run
  // where no point is that number.
  static constexpr double kWholePoints = 1 << 20;
  std::vector<std::pair<std::size_t, std::size_t>> wholeColumns_;
  std::vector<double> flows_;
  std::vector<bool> flowRead_;
  std::vector<bool> flowEmpty_;
  std::vector<UnitRestriction> restrictions_;
  // UnitFlow of each unit at the whole loads 0 ... wholeLoads_ - 1, when the
  // table is small enough to keep: entry (u - 1) * wholeLoads_ + load.
  static constexpr std::size_t kMostTabulatedFlows = std::size_t{1} << 22;
  std::size_t wholeLoads_ = 0;
  std::vector<double> wholeFlow_;
  std::vector<std::uint8_t> wholeFlowFound_;
  const TextTable* flowTable_ = nullptr;  // SG_1, read as needed; else flows_ above
};

// DistributeLoad over fixed settings and tables, for many powers: exactly its
// answer (errors included), by the fast walk wherever that settles it. The
// tables must outlive the walk; Distribute may be called from several threads.
class BackwardWalk {
 public:
  BackwardWalk(const BackwardPassSettings& settings, const BackwardPassTables& tables,
               LevelSearches* shared = nullptr);
  // What DistributeLoad gives with settings.powerText = powerText.
  Distribution Distribute(std::string_view powerText) const;

 private:
  BackwardPassSettings settings_;
  BackwardPassTables tables_;
  FastBackwardPass fast_;
  bool ready_ = false;
};

}  // namespace hydro
