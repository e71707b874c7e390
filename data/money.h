#pragma once

#include <QMetaType>
#include <QString>
#include <QVariant>
#include <compare>
#include <cstdint>
#include <optional>

// An amount of money held as whole cents (kuruş). Money never passes through
// binary floating point: NUMERIC(…,2) columns arrive as scaled integers and are
// kept that way from the database to the screen.
class Money {
public:
  constexpr Money() = default;
  static constexpr Money fromCents(std::int64_t cents) { return Money(cents); }
  static constexpr Money fromLira(std::int64_t lira) { return Money(lira * 100); }

  constexpr std::int64_t cents() const { return m_cents; }
  constexpr bool isZero() const { return m_cents == 0; }
  constexpr bool isNegative() const { return m_cents < 0; }

  // Parses "1234", "1234,5", "1.234,56", "1234.56", "-12,30", optionally followed
  // by "TL". More than two fraction digits or any other text gives nullopt.
  static std::optional<Money> parse(const QString &text);
  // Exact conversion of a database NUMERIC with the given scale (digits after
  // the point); rounds half away from zero when the scale is above 2.
  static Money fromScaled(std::int64_t value, int scale);
  // Rounds a double to the nearest cent (only for values that were typed into
  // a spin box or computed by a report; never used for stored amounts).
  static Money fromDouble(double value);
  // Reads a QVariant holding Money, an integer (whole lira), a double or a text.
  static std::optional<Money> fromVariant(const QVariant &v);

  // Registers the type with Qt's meta-type system, with conversions to QString
  // ("1.234,56") and double, so generic views show amounts. Runs once at
  // start-up on its own; calling it again does nothing.
  static void registerMetaType();

  double toDouble() const { return double(m_cents) / 100.0; }
  // "1.234,56" (Turkish grouping and decimal comma).
  QString toString() const;
  // "1.234,56 TL"
  QString toDisplay() const;
  // "1234.56": the plain form used for NUMERIC parameters and file exports.
  QString toPlain() const;

  constexpr Money operator+(Money o) const { return Money(m_cents + o.m_cents); }
  constexpr Money operator-(Money o) const { return Money(m_cents - o.m_cents); }
  constexpr Money operator-() const { return Money(-m_cents); }
  constexpr Money operator*(std::int64_t n) const { return Money(m_cents * n); }
  Money &operator+=(Money o) { m_cents += o.m_cents; return *this; }
  Money &operator-=(Money o) { m_cents -= o.m_cents; return *this; }
  constexpr auto operator<=>(const Money &) const = default;

private:
  constexpr explicit Money(std::int64_t c) : m_cents(c) {}
  std::int64_t m_cents = 0;
};

Q_DECLARE_METATYPE(Money)
