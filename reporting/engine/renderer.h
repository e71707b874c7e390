#pragma once

#include "reporting/engine/datasource.h"
#include "reporting/engine/model.h"
#include "reporting/engine/prepared.h"

#include <QHash>
#include <QImage>
#include <functional>

namespace report {

// What a run needs besides the template.
struct RenderInput {
  QList<DataSource *> sources;
  VariableResolver resolver;
  QHash<QString, QVariant> variables; // set by the program by name
  QHash<QString, QImage> pictures;    // picture objects filled by name ("Picture1")
  QString templateFolder;             // relative picture files are looked up here
  // Called as each page begins, with the number of pages so far; false stops
  // the run (the pages made so far are kept).
  std::function<bool(int pages)> progress;
};

// Fills the bands of a template with data into finished pages. When the
// template prints the page count, it runs twice: the first run counts.
class Renderer {
public:
  Renderer(const Template &t, RenderInput input);
  ~Renderer();

  PreparedReport run();
  bool cancelled() const { return m_cancelled; }

private:
  class Impl;
  const Template &m_template;
  RenderInput m_input;
  bool m_cancelled = false;
};

} // namespace report
