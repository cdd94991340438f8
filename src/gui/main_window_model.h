#pragma once

// What the main window's sections are built from, apart from the window that assembles them: the
// variables they bind and the letter kinds the selector lists.

#include <QString>

#include <array>

#include "form/customer.h"

namespace tulvex::platform {
class BoolVar;
class TextVar;
}  // namespace tulvex::platform

namespace tulvex::gui {

// The variables the form shows and edits, and the texts worked out when it is built.
struct MainWindowModel {
    // The customer's fields, in the order of form::Field.
    std::array<platform::TextVar*, form::kCustomerFields.size()> customer{};
    platform::BoolVar* auto_copy_residence = nullptr;
    platform::BoolVar* embed_signature = nullptr;
    platform::BoolVar* save_to_default = nullptr;
    QString date_example;  // "उदाहरण: " + today's date
    QString path_text;     // "Save: " + output folder
};

// A letter kind as the selector lists it: one with a problem is shown with it and cannot be chosen.
struct KindEntry {
    QString id;
    QString title;
    QString problem;
};

}  // namespace tulvex::gui
