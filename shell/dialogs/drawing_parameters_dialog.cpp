/*
 * Edits the choices for the reinforcement drawing directly in the application state and keeps a
 * snapshot to undo them. The constructor builds the controls and binds each entry box to a string
 * of the state. A showing takes the snapshot, has ShowChooser prepare the form and fills the
 * controls through Refresh, which holds `refreshing_` so that the filling is not taken for typing.
 * After that, what the user types or picks goes straight into the state and the labels follow.
 * Confirm passes the texts to ConfirmChooser and, on success, renews the snapshot; closing with
 * any result but Accepted puts the snapshot back.
 */
#include "shell/dialogs/drawing_parameters_dialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "shell/dialogs/dialog_kit.h"

namespace fundo {

namespace {

constexpr int kBoxWidth = 70;
constexpr int kHelpTopic = 6;

QColor ToColour(Rgb c) { return QColor(c.r, c.g, c.b); }

// `selected` is a row index, negative for no selection. Clearing and refilling moves the list's
// current row and so fires currentRowChanged; the caller must hold `refreshing_` meanwhile.
void FillList(QListWidget* list, const std::vector<std::string>& items, int selected) {
    list->clear();
    for (const std::string& item : items) {
        list->addItem(Q(item));
    }
    list->setCurrentRow(selected);
    if (selected < 0) {
        list->clearSelection();
    }
}

}  // namespace

DrawingParametersDialog::DrawingParametersDialog(AppState& state, UserInterface& ui, HelpSystem& help, QWidget* parent)
    : QDialog(parent), state_(state), ui_(ui), help_(help) {
    setObjectName(QStringLiteral("Tfrmchon"));
    setWindowTitle(QString::fromUtf8(kChooserCaption));
    setFont(ProgramFont());
    // None of the controls made here sets a topic of its own, so the search for one ends at the
    // dialog and F1 opens this topic wherever the focus is.
    SetHelpTopic(this, kHelpTopic);

    QLayout* bars = BuildBarColumns();
    QWidget* sizes = BuildSizesGroup();
    QWidget* dowels = BuildDowelGroup();

    memo_ = new QPlainTextEdit(this);
    memo_->setObjectName(QStringLiteral("mem_ghichu"));
    memo_->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo_->setMinimumHeight(70);
    PaintBox(memo_, ToColour(kChooserEditableColour));
    // textChanged also fires when Refresh fills the memo, hence the test.
    connect(memo_, &QPlainTextEdit::textChanged, this, [this] {
        if (!refreshing_) {
            state_.problem.drawing.notes = S(memo_->toPlainText());
        }
    });

    auto* right = new QVBoxLayout;
    right->addWidget(sizes);
    right->addWidget(dowels);
    right->addStretch();

    auto* top = new QHBoxLayout;
    top->addLayout(bars, 1);
    top->addLayout(right);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(MakeLabel(this, QStringLiteral("Các ghi chú trong bản vẽ"), "lblghichu", memo_));
    layout->addWidget(memo_);
    layout->addLayout(BuildButtonRow());

    InstallHelpKey(this, help_);
}

// `field` returns a reference and is called anew at each use, for writing what is typed and for
// reading in Refresh. The string behind it must therefore keep its address as long as the dialog
// lives; PutBack respects this by assigning into the existing structures.
QLineEdit* DrawingParametersDialog::AddEdit(QWidget* parent, const char* name, std::function<std::string&()> field,
                                            std::function<void()> after) {
    QLineEdit* edit = MakeBox(parent, name, kBoxWidth);
    PaintBox(edit, ToColour(kChooserEditableColour));
    KeepClosedTextReadable(edit);
    // Every keystroke goes straight into its text, as in the other input
    // dialogs; only "Nhận" turns the texts into drawing parameters.
    connect(edit, &QLineEdit::textChanged, this, [this, field, after](const QString& text) {
        if (refreshing_) {
            return;
        }
        // The text is stored before `after` runs, because `after` works from the stored texts and
        // not from the box.
        field() = S(text);
        // Boxes without a follow-up pass an empty function, and calling that would throw.
        if (after) {
            after();
        }
    });
    // The lambda above already holds its own copy of `field`, so the original can be moved now;
    // moving it before the connect would leave the lambda an empty one.
    textBindings_.push_back({edit, std::move(field)});
    return edit;
}

// Each list over its description, the manual boxes of the same direction
// below it, so a column reads as one direction of bars.
QLayout* DrawingParametersDialog::BuildBarColumns() {
    listBXM_ = new QListWidget(this);
    listBXM_->setObjectName(QStringLiteral("lstthep_pa"));
    listAYM_ = new QListWidget(this);
    listAYM_->setObjectName(QStringLiteral("lstthep_pb"));
    labelBXM_ = MakeLabel(this, QString(), "lbldiengiai_pa");
    labelAYM_ = MakeLabel(this, QString(), "lbldiengiai_pb");
    // Under each description, the steel it gives against the computed area,
    // on two lines (the line breaks before the comparison).
    steelBXM_ = MakeLabel(this, QString(), "lbldientich_pa");
    steelAYM_ = MakeLabel(this, QString(), "lbldientich_pb");

    manualCheck_ = new QCheckBox(QStringLiteral("Bạn tự lựa chọn"), this);
    manualCheck_->setObjectName(QStringLiteral("chkchon"));
    SetHint(manualCheck_, QStringLiteral("Bạn tự đưa vào các thông số về cách bố trí cốt thép "));

    // The getters below capture `p` by reference, which binds them to the problem in the state and
    // not to this local name, so they stay valid after the function returns.
    Problem& p = state_.problem;
    // Runs after each keystroke in a manual box: the chooser logic first works on the new texts,
    // then the labels show the outcome.
    auto manualChanged = [this] {
        ManualEditsChanged(state_.problem);
        RefreshLabels();
    };
    // The order is fixed: diameter and spacing for BXM, then diameter and spacing for AYM. The
    // caption names, the choice of caption by even or odd index and the grid positions below all
    // count on it.
    manualEdits_ = {
        AddEdit(
            this, "edi_dkpa", [&p]() -> std::string& { return p.drawing.manualDiameterBXM; }, manualChanged),
        AddEdit(
            this, "edi_kcpa", [&p]() -> std::string& { return p.drawing.manualSpacingBXM; }, manualChanged),
        AddEdit(
            this, "edi_dkpb", [&p]() -> std::string& { return p.drawing.manualDiameterAYM; }, manualChanged),
        AddEdit(
            this, "edi_kcpb", [&p]() -> std::string& { return p.drawing.manualSpacingAYM; }, manualChanged),
    };
    const char* captionNames[] = {"lbldkpa", "lblkcpa", "lbldkpb", "lblkcpb"};
    for (std::size_t i = 0; i < manualEdits_.size(); ++i) {
        const QString caption = i % 2 == 0 ? QStringLiteral("Đường kính (mm)") : QStringLiteral("Khoảng cách (mm)");
        manualCaptions_.push_back(MakeLabel(this, caption, captionNames[i], manualEdits_[i]));
    }

    auto* grid = new QGridLayout;
    grid->addWidget(MakeLabel(this, QStringLiteral("Thép theo phương BXM"), "lblthep_pa", listBXM_), 0, 0, 1, 2);
    grid->addWidget(MakeLabel(this, QStringLiteral("Thép theo phương AYM"), "lblthep_pb", listAYM_), 0, 2, 1, 2);
    grid->addWidget(listBXM_, 1, 0, 1, 2);
    grid->addWidget(listAYM_, 1, 2, 1, 2);
    grid->addWidget(labelBXM_, 2, 0, 1, 2);
    grid->addWidget(labelAYM_, 2, 2, 1, 2);
    grid->addWidget(steelBXM_, 3, 0, 1, 2);
    grid->addWidget(steelAYM_, 3, 2, 1, 2);
    grid->addWidget(manualCheck_, 4, 0, 1, 4);
    // Boxes 0 and 1 go under the BXM list and 2 and 3 under the AYM list, in rows 5 and 6. Box 3,
    // for example, has its caption at row 6, column 2 and its edit in column 3.
    for (int i = 0; i < 4; ++i) {
        const int column = i < 2 ? 0 : 2;
        const int row = 5 + i % 2;
        grid->addWidget(manualCaptions_[static_cast<std::size_t>(i)], row, column);
        grid->addWidget(manualEdits_[static_cast<std::size_t>(i)], row, column + 1);
    }
    grid->setColumnMinimumWidth(0, 110);
    grid->setColumnMinimumWidth(2, 110);
    listBXM_->setMinimumWidth(200);
    listAYM_->setMinimumWidth(200);
    // The steel lines must not take their room from the lists: a list of
    // all fourteen diameters stays whole, the memo below gives way.
    for (QListWidget* list : {listBXM_, listAYM_}) {
        // With a line height of 13 and a frame of 1 pixel this gives 14 * 13 + 2 + 4 = 188 pixels.
        list->setMinimumHeight(14 * list->fontMetrics().height() + 2 * list->frameWidth() + 4);
    }

    // Only a row change by the user may reach SelectProposal. While Refresh refills the list the
    // current row moves too, and without the test those passing rows would be handed on as
    // choices.
    connect(listBXM_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!refreshing_) {
            SelectProposal(state_.problem, state_.chooserForm, BarSet::AlongBXM, row);
            RefreshLabels();
        }
    });
    connect(listAYM_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!refreshing_) {
            SelectProposal(state_.problem, state_.chooserForm, BarSet::AlongAYM, row);
            RefreshLabels();
        }
    });
    // `clicked` comes only from the user and not from setChecked, so no `refreshing_` test is
    // needed. The full Refresh then reloads texts and selections and swaps which controls are
    // open.
    connect(manualCheck_, &QCheckBox::clicked, this, [this](bool ticked) {
        SetManualChoice(state_.problem, state_.chooserForm, ticked);
        Refresh();
    });
    return grid;
}

void DrawingParametersDialog::AddEditRows(QWidget* group, QGridLayout& grid, int firstRow,
                                          std::span<const EditRow> rows, std::vector<QLineEdit*>* edits,
                                          std::vector<QLabel*>* captions) {
    int row = firstRow;
    for (const EditRow& r : rows) {
        // The pointer is copied out of the row because the callers' row arrays are local and gone
        // by the time the box is typed in. The string it points to lives in the state.
        std::string* text = r.text;
        QLineEdit* edit = AddEdit(group, r.name, [text]() -> std::string& { return *text; });
        QLabel* caption = MakeLabel(group, QString::fromUtf8(r.caption), r.captionName, edit);
        grid.addWidget(caption, row, 0);
        grid.addWidget(edit, row, 1);
        // Either vector may be null when the caller has no need to reach the boxes or captions
        // later.
        if (edits != nullptr) {
            edits->push_back(edit);
        }
        if (captions != nullptr) {
            captions->push_back(caption);
        }
        ++row;
    }
}

QWidget* DrawingParametersDialog::BuildSizesGroup() {
    auto* group = new QGroupBox(QStringLiteral("Kích thước móng "), this);
    group->setObjectName(QStringLiteral("grpkichthuoc"));
    DrawingTexts& d = state_.problem.drawing;
    const EditRow rows[] = {
        {"ediktngang", "BXM =", "lblbxm", &d.sizeBXM},
        {"ediktdoc", "AYM =", "lblaym", &d.sizeAYM},
        {"ediccao", "HZM =", "lblhzm", &d.sizeHZM},
        {"edi_hgiat", "H1M =", "lblh1m", &d.stepHeight},
    };
    // The grid is created with the group as parent, which installs it there and makes the group
    // its owner.
    AddEditRows(group, *new QGridLayout(group), 0, rows, nullptr, nullptr);
    // AddEditRows hands nothing back here, so the box is found by its object name. The name must
    // match the one in the rows above; otherwise this stays null and Confirm cannot put the focus
    // on the step height.
    stepHeightEdit_ = group->findChild<QLineEdit*>(QStringLiteral("edi_hgiat"));
    return group;
}

QWidget* DrawingParametersDialog::BuildDowelGroup() {
    auto* group = new QGroupBox(this);
    group->setObjectName(QStringLiteral("grpthepcho"));
    dowelCheck_ = new QCheckBox(QStringLiteral("Thép chờ chân cột"), group);
    dowelCheck_->setObjectName(QStringLiteral("CheckBox4"));
    ChooserForm& form = state_.chooserForm;
    // FieldWidget picks the dowel boxes by their place in this list: diameter, count, tie
    // diameter, tie spacing. The object names do not run in that order, so a reordering here must
    // be repeated there.
    const EditRow rows[] = {
        {"Edit1", "Đ.K thép chịu lực (mm)", "lbldkcho", &form.dowelDiameter},
        {"Edit4", "Số thanh ", "lblsothanh", &form.dowelCount},
        {"Edit2", "Đ.K thép đai (mm)", "lbldkdai", &form.dowelTieDiameter},
        {"Edit5", "Khoảng cách", "lblkcdai", &form.dowelTieSpacing},
    };
    auto* grid = new QGridLayout(group);
    grid->addWidget(dowelCheck_, 0, 0, 1, 2);
    // Starts at row 1 because the tick box fills row 0.
    AddEditRows(group, *grid, 1, rows, &dowelEdits_, &dowelCaptions_);
    // Only the flag is stored; the four texts stay in the form whether the boxes are open or
    // closed.
    connect(dowelCheck_, &QCheckBox::clicked, this, [this](bool ticked) {
        state_.chooserForm.dowels = ticked;
        ApplyDowelState(ticked);
    });
    return group;
}

QLayout* DrawingParametersDialog::BuildButtonRow() {
    auto* ok = MakeButton(this, QStringLiteral("Nhận"), "btbnhan", QStringLiteral("Chấp nhận cấu tạo thép hiện thời"));
    auto* cancel = MakeButton(this, QStringLiteral("&Hủy bỏ "), "bitb_huy", QString());
    auto* helpButton = MakeButton(this, QStringLiteral("&Giúp đỡ "), "bitb_giup", QString());
    // Goes to Confirm and not to accept(), since a confirmation may be refused and must then leave
    // the window open.
    connect(ok, &QPushButton::clicked, this, &DrawingParametersDialog::Confirm);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(helpButton, &QPushButton::clicked, this, [this] { help_.ShowTopic(kHelpTopic); });
    return CentredButtonRow({ok, cancel, helpButton});
}

void DrawingParametersDialog::Choose() { ExecCentred(this); }

void DrawingParametersDialog::showEvent(QShowEvent* event) {
    // The first showing after a calculation starts from it (first rows
    // chosen, memo refilled); a later one shows what was last confirmed. A
    // window coming back from the task bar keeps what is being typed.
    if (!event->spontaneous()) {
        // Taken before ShowChooser, which works on the problem and the form, so that a cancel also
        // undoes the preparation. Refresh comes last to show the prepared state.
        found_ = Take();
        ShowChooser(state_.problem, state_.chooserForm, state_.confirmedChooser);
        Refresh();
    }
    QDialog::showEvent(event);
}

// Hủy bỏ, Esc and the close box all arrive here through reject(). The state is put back before the
// base class hides the dialog and emits its signals, so a listener already sees the restored
// values. The controls are not refreshed; the next showing fills them.
void DrawingParametersDialog::done(int result) {
    if (result != QDialog::Accepted) {
        PutBack(found_);
    }
    QDialog::done(result);
}

DrawingParametersDialog::Snapshot DrawingParametersDialog::Take() const {
    const Problem& p = state_.problem;
    // The values must follow the member order of Snapshot. BXM, AYM and HZM are all doubles, so a
    // swap would compile without complaint and restore the wrong sizes.
    return {p.drawing,  state_.chooserForm, state_.drawingParameters, p.work.BXM,
            p.work.AYM, p.work.HZM,         state_.confirmedChooser};
}

// Restores just what Take copied. The `problemModified` and `offerStoredChoices` flags are not
// part of it and keep what Confirm gave them.
void DrawingParametersDialog::PutBack(const Snapshot& s) {
    Problem& p = state_.problem;
    p.drawing = s.texts;
    state_.chooserForm = s.form;
    state_.drawingParameters = s.params;
    p.work.BXM = s.BXM;
    p.work.AYM = s.AYM;
    p.work.HZM = s.HZM;
    state_.confirmedChooser = s.confirmed;
}

void DrawingParametersDialog::Refresh() {
    // Held until all controls are filled. Without it each setText would count as typing, and
    // ManualEditsChanged would run while some boxes still show old texts. The flag is a plain
    // bool, so a nested call would end the protection too early.
    refreshing_ = true;
    const Problem& p = state_.problem;
    const ChooserForm& form = state_.chooserForm;
    FillList(listBXM_, p.results.barProposalsBXM, form.selectedBXM);
    FillList(listAYM_, p.results.barProposalsAYM, form.selectedAYM);
    for (const TextBinding& b : textBindings_) {
        b.edit->setText(Q(b.field()));
    }
    memo_->setPlainText(Q(p.drawing.notes));
    manualCheck_->setChecked(p.drawing.manualChoice);
    dowelCheck_->setChecked(form.dowels);
    ApplyManualState(p.drawing.manualChoice);
    ApplyDowelState(form.dowels);
    RefreshLabels();
    refreshing_ = false;
}

// The descriptions are texts stored with the drawing, while the steel lines are worked out anew at
// each call. Whatever changes a selection or a manual value has to call this afterwards.
void DrawingParametersDialog::RefreshLabels() {
    labelBXM_->setText(Q(state_.problem.drawing.labelBXM));
    labelAYM_->setText(Q(state_.problem.drawing.labelAYM));
    steelBXM_->setText(Q(SteelLine(state_.problem, BarSet::AlongBXM, "\n")));
    steelAYM_->setText(Q(SteelLine(state_.problem, BarSet::AlongAYM, "\n")));
}

// Lists and manual boxes exclude each other: ticked, the boxes open and the lists close; unticked,
// the reverse. Colours are set explicitly along with the enabled state.
void DrawingParametersDialog::ApplyManualState(bool manual) {
    for (QListWidget* list : {listBXM_, listAYM_}) {
        list->setEnabled(!manual);
        PaintBox(list, ToColour(manual ? kChooserDisabledColour : kChooserEditableColour));
    }
    for (QLineEdit* edit : manualEdits_) {
        edit->setReadOnly(!manual);
        edit->setEnabled(manual);
        PaintBox(edit, ToColour(manual ? kChooserEditableColour : kChooserDisabledColour));
    }
    for (QLabel* caption : manualCaptions_) {
        caption->setEnabled(manual);
    }
}

void DrawingParametersDialog::ApplyDowelState(bool open) {
    // Closed dowel boxes take the face colour of the buttons; the typed
    // values stay for the next ticking.
    const QColor closed = palette().color(QPalette::Button);
    for (QLineEdit* edit : dowelEdits_) {
        edit->setReadOnly(!open);
        edit->setEnabled(open);
        PaintBox(edit, open ? ToColour(kChooserEditableColour) : closed);
    }
    for (QLabel* caption : dowelCaptions_) {
        caption->setEnabled(open);
    }
}

void DrawingParametersDialog::Confirm() {
    // The outcome answers separate questions: whether the choices were confirmed, whether the
    // window may close, and which box should get the focus if it stays open.
    const ChooserOutcome outcome = ConfirmChooser(state_.problem, state_.chooserForm, state_.drawingParameters, ui_);
    if (outcome.confirmed) {
        // Kept for the next showing; a cancel from here on keeps it too.
        state_.confirmedChooser = ChooserShowing{state_.problem.drawing, state_.chooserForm};
        // And with the problem, for its file: new choices are a change to save.
        if (KeepConfirmedChoices(state_.problem, state_.chooserForm, state_.chooserBasis)) {
            // The mark is only ever set here. Confirming the same choices again leaves it as it
            // was, so earlier unsaved changes are not forgotten.
            state_.problem.problemModified = true;
        }
        state_.offerStoredChoices = false;
        // The confirmed state becomes the one a later cancel returns to. It is taken after
        // `confirmedChooser` is set, so that the snapshot contains it. A refused confirmation
        // skips this, and a cancel then also removes what the attempt wrote.
        found_ = Take();
    }
    if (outcome.close) {
        // Closes with Accepted, so done() does not put the snapshot back.
        accept();
        return;
    }
    // Null when the outcome names no field; the focus then stays where it is.
    if (QWidget* field = FieldWidget(outcome.focus)) {
        field->setFocus();
    }
}

QWidget* DrawingParametersDialog::FieldWidget(ChooserField field) const {
    switch (field) {
        case ChooserField::StepHeight: return stepHeightEdit_;
        // The indexes follow the row order in BuildDowelGroup.
        case ChooserField::DowelDiameter: return dowelEdits_[0];
        case ChooserField::DowelCount: return dowelEdits_[1];
        case ChooserField::DowelTieDiameter: return dowelEdits_[2];
        case ChooserField::DowelTieSpacing: return dowelEdits_[3];
        case ChooserField::None: break;
    }
    return nullptr;
}

}  // namespace fundo
