#pragma once

#include "compute/station/head_family.h"
#include "workbook/write/workbook_writer.h"

namespace hydro {

// A family of characteristics as a workbook: a sheet a head, by rising head,
// named by the head ("85,5") and laid out as the characteristics load reads a
// first sheet (ReadHeadFamilyFile reads it back).
WorkbookWriter HeadFamilyBook(const HeadFamily& family);

}  // namespace hydro
