#pragma once
// The parameter window on the manual loop with the editor host of the tests, both sources' tables
// holding the rows a test adds, and the user's way of committing a value: a press on the cell,
// the text typed, Enter.

#include <map>
#include <string>

#include "platform/runtime/ManualLoop.h"
#include "platform/runtime/ScriptedInteraction.h"
#include "pultrix/parameters/ShowSourceGrid.h"
#include "pultrix/parameters/UnitPar.h"
#include "tests/pultrix/parameters/DescriptionLine.h"
#include "tests/pultrix/parameters/FakeEditorHost.h"

namespace pultrix::testing {

class TypingWindow {
  public:
    TypingWindow() {
        rt::SetApplication(&loop);
        rt::SetUserInteraction(&dialogs);
        for (ParameterSourceData* data : {&host.data.connected, &host.data.file})
            data->descriptions.lines = {"[PARAMETER SETS]"};
    }
    ~TypingWindow() {
        rt::SetUserInteraction(nullptr);
        rt::SetApplication(nullptr);
    }
    TypingWindow(const TypingWindow&) = delete;
    TypingWindow& operator=(const TypingWindow&) = delete;

    // Adds a parameter with the logical `fields` to both sources; its table row.
    int AddRow(const std::map<int, std::string>& fields, const std::string& name = "Value") {
        int row = 0;
        for (ParameterSourceData* data : {&host.data.connected, &host.data.file}) {
            data->descriptions.lines.push_back(DescriptionLine(fields));
            data->descriptions.lines.push_back("*English;" + name);
            row = data->descriptions.ParameterCount();
            data->table.SetRowCount(row + 1);
            data->table.SetCell(0, row, ParameterTable::MenuCellText(fields.at(2)));
        }
        return row;
    }

    // Shows `source`'s table, with "On Line Editing" ticked or not.
    void Show(ParameterSource source, bool online) {
        window.ShowTable(ParameterSource::Connected, host.data.connected.table);
        window.ShowTable(ParameterSource::File, host.data.file.table);
        window.PAR_RB_Conn.SetEnabled(true);
        window.PAR_RB_File.SetEnabled(true);
        (source == ParameterSource::File ? window.PAR_RB_File : window.PAR_RB_Conn)
            .SetChecked(true);
        ShowSourceGrid(window);
        window.CBOLE.SetChecked(online);
    }

    ParameterTable& Table(ParameterSource source) { return host.data.For(source).table; }

    // A press on the cell (`column`, `row`) of the shown table, `text` typed, Enter.
    void Enter(int row, const std::string& text, int column = 4) {
        ui::TStringGrid& grid = window.PAR_SG4.Visible() ? window.PAR_SG4 : window.PAR_SG2;
        const ui::TRect cell = grid.CellRect(column, row);
        grid.UserMouseDown(ui::TMouseButton::Left, cell.Left + 1, cell.Top + 1);
        window.PAR_ED1.UserSetText(text);
        window.PAR_ED1.UserKeyDown(ui::keys::Return);
    }

    rt::ManualLoop loop;
    rt::ScriptedInteraction dialogs;
    ui::TForm main{"FormMain", ui::TFormStyle::MdiForm};
    FakeEditorHost host;
    TFormPar window{main, host};
};

}  // namespace pultrix::testing
