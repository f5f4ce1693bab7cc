#pragma once

#include <QString>

#include <optional>
#include <stdexcept>
#include <utility>

// Logic reports failure in its result; windows decide how to show the text. The outcome is a
// flag of its own: a failure whose text came out empty is still a failure.
struct Status
{
    QString error;
    bool succeeded = true;

    static Status success() { return {}; }
    static Status failure(QString text) { return {std::move(text), false}; }
    bool ok() const { return succeeded; }
    explicit operator bool() const { return ok(); }
};

// A value, or the text of why there is none. Reading the value of a failure is a fault of the
// caller, not of the input: value() and take() then throw std::logic_error in every build, so
// that no release build goes on with a value that was never made.
template <typename T> class Result
{
public:
    static Result success(T value)
    {
        Result r;
        r.m_value.emplace(std::move(value));
        return r;
    }
    static Result failure(QString text)
    {
        Result r;
        r.m_error = std::move(text);
        return r;
    }

    bool ok() const { return m_value.has_value(); }
    explicit operator bool() const { return ok(); }
    // Throw std::logic_error on a failure.
    T& value()
    {
        check();
        return *m_value;
    }
    const T& value() const
    {
        check();
        return *m_value;
    }
    T take()
    {
        check();
        return std::move(*m_value);
    }
    const QString& error() const { return m_error; }

private:
    void check() const
    {
        if (!m_value)
            throw std::logic_error("the value of a failed result was read: " +
                                   m_error.toStdString());
    }

    std::optional<T> m_value;
    QString m_error;
};
