# Makes the interop corpus: one small sheet, as the producers that station staff
# use write it. Run with the system Python (python3-openpyxl, libreoffice-calc-nogui):
#   /usr/bin/python3 make_interop.py
# openpyxl.xlsx       openpyxl 3.0, as pandas writes through it: numbers t="n"
#                     without a style, texts inline, no shared-strings part
# openpyxl_write_only.xlsx  openpyxl's streaming writer
# calc.xlsx, calc.xls, calc.ods  LibreOffice Calc, converted from openpyxl.xlsx
# station_openpyxl.xlsx, station_calc.*  a station file written by hand in each
# station_openpyxl_no_zones.xlsx, station_day_openpyxl.xlsx  without the optional sheets
# (libxlsxwriter, the program's own writer, made examples/station4.xlsx.)
import os, shutil, subprocess, tempfile
import openpyxl

ROWS = [
    [0, 10000, 20000.5, -7, 1e-05, 123456789012345],
    ["Агрегат 1", " с пробелом", "два  пробела", "таб\tтут", "строка\nперенос", "   "],
    [True, False, 0.1, 2.5, None, 3],
]
here = os.path.dirname(os.path.abspath(__file__))

def save(book, name):
    book.save(os.path.join(here, name))

book = openpyxl.Workbook()
sheet = book.active
for row in ROWS:
    sheet.append(row)
book.create_sheet("Второй")["A1"] = "не читается"
save(book, "openpyxl.xlsx")

book = openpyxl.Workbook(write_only=True)
sheet = book.create_sheet()
for row in ROWS:
    sheet.append(row)
save(book, "openpyxl_write_only.xlsx")

source = os.path.join(here, "openpyxl.xlsx")
with tempfile.TemporaryDirectory() as work:
    for ext, filt in (("xlsx", "Calc MS Excel 2007 XML"), ("xls", "MS Excel 97"), ("ods", "calc8")):
        subprocess.run(["soffice", "-env:UserInstallation=file://" + work + "/profile", "--headless",
                        "--convert-to", ext + ":" + filt, "--outdir", work, source],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        shutil.copy(os.path.join(work, "openpyxl." + ext), os.path.join(here, "calc." + ext))

# A station file as a spreadsheet user writes it by hand (station_*.*): the
# sheets of the program's station file, found by name; without zones, the
# sheet "Запретные зоны" may be left out.
def hand_station(version, zones):
    book = openpyxl.Workbook()
    sheet = book.active
    sheet.title = "Характеристики"
    for row in ([0, 10000, 20000], [9, 20.5, 31], [8, 21, None]):
        sheet.append(row)
    sheet = book.create_sheet("Агрегаты")
    for row in (["Агрегат", "Pmin", "Pmax", "H (м)", "В ремонте"], [1, 0, 20000, 85, "нет"],
                [2, 0, 15000, 85, "да"]):
        sheet.append(row)
    if zones:
        sheet = book.create_sheet("Запретные зоны")
        for row in (["Агрегат", "От", "До"], [1, 2000, 4000], [1, 12000, 16000]):
            sheet.append(row)
    sheet = book.create_sheet("Настройки")
    for row in (["Параметр", "Значение"], ["Версия формата", version], ["Число агрегатов", 2],
                ["Число точек", 3], ["Дискретность шага", 1000], ["Ограничения", "разные"]):
        sheet.append(row)
    return book

save(hand_station(1, True), "station_openpyxl.xlsx")

source = os.path.join(here, "station_openpyxl.xlsx")
with tempfile.TemporaryDirectory() as work:
    for ext, filt in (("xlsx", "Calc MS Excel 2007 XML"), ("xls", "MS Excel 97"), ("ods", "calc8")):
        subprocess.run(["soffice", "-env:UserInstallation=file://" + work + "/profile", "--headless",
                        "--convert-to", ext + ":" + filt, "--outdir", work, source],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        shutil.copy(os.path.join(work, "station_openpyxl." + ext),
                    os.path.join(here, "station_calc." + ext))

# Station files made by hand without the sheets that hold only what a station
# may go without: no "Запретные зоны" (station_openpyxl_no_zones.xlsx), and a
# day without "Пуски агрегатов" and "Ремонтные окна" (station_day_openpyxl.xlsx).
save(hand_station(1, False), "station_openpyxl_no_zones.xlsx")
book = hand_station(2, False)
book["Настройки"].append(["Длина интервала (мин)", 60])
sheet = book.create_sheet("Суточный график")
for row in (["Интервал", "Время", "Мощность (кВт)", "Резерв (кВт)"], [1, "00:00", 15000, None],
            [2, "01:00", 30000, 2000]):
    sheet.append(row)
save(book, "station_day_openpyxl.xlsx")
