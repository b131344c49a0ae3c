#pragma once
#include "platform/ErrorVq.h"
#include "platform/Operador.h"
#include <functional>
#include <initializer_list>

// The family's error convention in one place: steps run in order; when one fails, `tratar` is
// asked what to do (normally by showing the error dialog): Reintentar runs the same step again,
// Ignorar goes on with the next step, any other answer leaves the routine.
// Returns true when every step ran (or was ignored), false when the routine was left.
using Paso = std::function<void()>;
using TratarError = std::function<int(const ErrorVq&)>;

bool EjecutarPasos(std::initializer_list<Paso> pasos, const TratarError& tratar);

// Handlers for routines that pass over every error, or only some.
int IgnorarTodo(const ErrorVq&);
int AbandonarTodo(const ErrorVq&);
