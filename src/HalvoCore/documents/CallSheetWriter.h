#pragma once

// The call-sheet page writer: page state, cell fitting with numbered overflow, the overflow
// register and the field keys the pages have shown.

#include "documents/PdfCanvas.h"
#include "model/Records.h"

#include <array>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace halvo {

class GridCallSheet {
public:
    GridCallSheet(const Project &project, const CallSheet &sheet, bool english, pdf::Canvas &canvas);

    // Front, back and supplement pages, then the last footer; leaves the last page open.
    void drawAll();

    std::string value(const std::string &key);
    pdf::Font font(double size, std::string_view style) const;
    std::vector<pdf::TextLine> lines(std::string_view text, double width, double size, std::string_view style) const;
    int retain(const std::string &label, const std::string &text);
    void cell(const std::string &text, double x, double y, double w, double h, double size, std::string_view weight,
              std::string_view align, const std::string &label, double padding);
    void label(std::string_view zh, std::string_view en, double x, double y, double w, double h, double size,
               std::string_view weight, std::string_view align);
    // A cell whose size shrinks from `size` in steps of 0.25 until the text takes one line at
    // width w − 4 (stopping once the size is no longer above 6.5).
    void shrunkCell(const std::string &text, double x, double y, double w, double h, double size,
                    std::string_view weight, std::string_view align, const std::string &label);
    double shrunkSize(std::string_view text, double width, double size, std::string_view weight) const;
    void start(std::optional<int> templatePage);
    std::vector<CallSheetPerson> halvo() const;
    std::string contact(const std::vector<std::string> &words) const;
    static std::string join(const std::vector<std::string> &parts, std::string_view separator);

    void footer();
    void supplements();
    void supplementPage();
    std::string dateText(bool longForm) const;
    std::string time(Date instant, bool includeDate) const;
    bool onSheetDay(Date instant) const;

    void front();
    void castTable();
    void lowerFront();
    void back();
    std::string department(const CallSheetPerson &person) const;

    std::string tr(std::string_view zh, std::string_view en) const { return std::string(english ? en : zh); }

    const std::vector<std::pair<std::string, std::string>> &overflow() const { return extra; }
    const std::set<std::string> &shownKeys() const { return used; }
    int pageCount() const { return page; }

private:
    const Project &project;
    const CallSheet &sheet;
    const bool english;
    pdf::Canvas &canvas;
    double height = 931.76;
    int page = 0;
    double y = 28;
    std::set<std::string> used;
    std::vector<std::pair<std::string, std::string>> extra;
    std::map<std::string, int> extraIDs;
    // Set once the supplement pages have taken the register: later overflows are cut unmarked.
    bool closed = false;
    bool pageOpen = false;

    // The front page's blocks, top to bottom.
    using ScheduleRow = std::array<std::string, 6>;
    void frontContacts();
    void frontTitleAndCall();
    void frontMeals();
    void frontWeather();
    void frontVersions();
    std::vector<ScheduleRow> scheduleRows(const std::string &primaryLocation) const;
    void scheduleTable(const std::string &primaryLocation);
    void frontLocations(const std::string &primaryLocation);
    void additionalSites();
    void backgroundExtras();
    void specialInstructions();
    void advanceSchedule();
    void frontSignatures();
    // The back page's blocks, top to bottom, then what it leaves to the register.
    void backHeader();
    void halvoBlocks();
    void mealCounts();
    void emergencyNumbers();
    void backNotes();
    void unshownFields();

    void drawLines(const std::vector<pdf::TextLine> &kept, double x, double y, double w, double h, double lineHeight,
                   double textWidth, std::string_view align, double padding);
};

} // namespace halvo
