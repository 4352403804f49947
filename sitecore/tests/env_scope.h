// Environment variables set for one test and put back as they were after it.
#pragma once

#include <QByteArray>
#include <map>
#include <optional>
#include <string>

class EnvScope
{
public:
    EnvScope() = default;
    EnvScope(const EnvScope &) = delete;
    EnvScope &operator=(const EnvScope &) = delete;
    ~EnvScope()
    {
        for (const auto &[name, value] : saved) {
            if (value)
                qputenv(name.c_str(), *value);
            else
                qunsetenv(name.c_str());
        }
    }

    // value nullopt removes the variable.
    void set(const char *name, const std::optional<QByteArray> &value)
    {
        if (!saved.count(name))
            saved[name] = qEnvironmentVariableIsSet(name) ? std::optional<QByteArray>(qgetenv(name)) : std::nullopt;
        if (value)
            qputenv(name, *value);
        else
            qunsetenv(name);
    }

private:
    std::map<std::string, std::optional<QByteArray>> saved;
};
