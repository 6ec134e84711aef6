/*
 * Builds a workbook with one sheet per head of the family, in the family's order. Each sheet is
 * named by its head text and filled with that head's characteristics.
 */
#include "workbook/write/head_family_book.h"

#include "workbook/write/station_book.h"

namespace hydro {

WorkbookWriter HeadFamilyBook(const HeadFamily& family) {
  WorkbookWriter book;
  for (const HeadSheet& sheet : family.Sheets()) {
    const Station station = CharacteristicsOf(sheet);
    // The first sheet already exists, so it is renamed rather than added; it is found by address
    // within Sheets().
    const int index = &sheet == &family.Sheets().front() ? 0 : book.AddSheet(HeadText(sheet.head));
    if (index == 0) book.NameFirstSheet(HeadText(sheet.head));
    PutCharacteristics(book, index, station);
  }
  return book;
}

}  // namespace hydro
